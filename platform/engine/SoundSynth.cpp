/*
 * Turns a list of timed notes into audio samples by additive and FM synthesis. A Score collects
 * timbres first and then the notes that refer to them; Render picks the notes that touch a block,
 * RenderNote adds each one to the buffer, and the gain and clamp come last. RenderNote works out
 * phases and levels at its first sample from formulas in note time and then advances them by small
 * steps, so a block needs nothing from the one before it. MakeClip wraps a finished score as a
 * clip that renders on demand.
 */
#include "platform/engine/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Lumora::Engine::Synth {
namespace {

constexpr int kTableSize = 4096;
constexpr int kMaxPartials = 8;
constexpr double kTwoPi = 6.283185307179586;

// Built once on first use; initialization of a local static is thread-safe. The extra last entry
// closes the cycle, so interpolating from index 4095 can read index 4096.
const std::array<float, kTableSize + 1>& SineTable() {
    static const auto table = [] {
        std::array<float, kTableSize + 1> t{};
        for (int i = 0; i <= kTableSize; ++i) t[i] = static_cast<float>(std::sin(kTwoPi * i / kTableSize));
        return t;
    }();
    return table;
}

// White noise that depends only on the sample index, so any stretch renders the same.
inline float HashNoise(std::uint32_t n) {
    // The unsigned arithmetic wraps by design. The mixed value is mapped linearly, with 0 giving
    // -1 and the largest value giving 1.
    n ^= n >> 16;
    n *= 0x7feb352dU;
    n ^= n >> 15;
    n *= 0x846ca68bU;
    n ^= n >> 16;
    return static_cast<float>(n) * (2.0f / 4294967295.0f) - 1.0f;
}

// A time constant of 0 or less means no decay at all.
double Decay(double t, float timeConstant) {
    // After one time constant the level is 1/e, about 0.37.
    return timeConstant > 0 ? std::exp(-t / timeConstant) : 1.0;
}
// The factor for a single sample; multiplying by it once per sample follows the same curve as
// Decay without an exp in the loop.
double DecayStep(double dt, float timeConstant) {
    return timeConstant > 0 ? std::exp(-dt / timeConstant) : 1.0;
}

}  // namespace

// A state of 0 would stay 0 forever, which is why the constructor replaces a zero seed. A nonzero
// state never becomes 0.
std::uint32_t Dice::Next() {
    // xorshift32
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

int Dice::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    return min + static_cast<int>(Next() % static_cast<std::uint32_t>(maxExclusive - min));
}

float Dice::Range(float min, float max) {
    // The top 24 bits fit a float exactly, and dividing by 2^24 - 1 lets the draw reach both ends
    // of the range.
    return min + (max - min) * static_cast<float>(Next() >> 8) / 16777215.0f;
}

bool Dice::Chance(float probability) {
    return Range(0.0f, 1.0f) < probability;
}

float NoteFrequency(int midiNote) {
    // Twelve semitones double the frequency: note 81 gives 880 Hz and note 57 gives 220 Hz.
    return 440.0f * std::pow(2.0f, (midiNote - 69) / 12.0f);
}

int Score::AddTimbre(Timbre timbre) {
    // RenderNote keeps its per-partial state in arrays of this fixed size, so extra partials are
    // dropped here.
    if (timbre.partials.size() > kMaxPartials) timbre.partials.resize(kMaxPartials);
    // The noise filter divides by the square root of this length, so it has to be at least 1.
    timbre.noiseSmoothing = std::max(1, timbre.noiseSmoothing);
    timbres_.push_back(std::move(timbre));
    return static_cast<int>(timbres_.size()) - 1;
}

void Score::Add(const Note& note) {
    // A note whose timbre has not been added yet is silently dropped, so the later lookups by
    // index need no check.
    if (note.timbre < 0 || note.timbre >= static_cast<int>(timbres_.size())) return;
    auto at = std::upper_bound(notes_.begin(), notes_.end(), note.start,
                               [](double start, const Note& n) { return start < n.start; });
    // Keeps the notes sorted for the binary search in RenderShifted; notes with equal starts stay
    // in the order they were added.
    notes_.insert(at, note);
    longestNote_ = std::max(longestNote_, note.duration + timbres_[note.timbre].release);
}

double Score::TailEnd() const {
    double end = 0;
    // Scans every note, since the last to start need not be the last to end: a 5 s note at 0
    // outlasts a 1 s note at 3.
    for (const Note& n : notes_) end = std::max(end, n.start + n.duration + timbres_[n.timbre].release);
    return end;
}

void Score::Render(int sampleRate, std::int64_t firstFrame, std::span<float> out) const {
    std::fill(out.begin(), out.end(), 0.0f);
    if (sampleRate <= 0) return;
    const auto total = static_cast<std::int64_t>(std::llround(length_ * sampleRate));
    if (firstFrame >= total || firstFrame + static_cast<std::int64_t>(out.size()) <= 0) return;
    // Clips the block to the score. For 1 s at 48000 Hz, a block of 200 frames from 47900 renders
    // its first 100 samples and leaves the rest silent.
    const std::int64_t begin = std::max<std::int64_t>(firstFrame, 0);
    const std::int64_t end =
        std::min<std::int64_t>(firstFrame + static_cast<std::int64_t>(out.size()), total);
    std::span<float> inside =
        out.subspan(static_cast<std::size_t>(begin - firstFrame), static_cast<std::size_t>(end - begin));
    RenderShifted(sampleRate, begin, inside, 0);
    // A second pass plays the notes one length earlier. In a 4 s loop, a note sounding from 3.5 to
    // 4.2 s moves to -0.5 to 0.2 s, so its last 0.2 s sound at the start. Tails are folded once
    // only.
    if (wrapTails_) RenderShifted(sampleRate, begin, inside, -length_);
    // Applied after both passes, so folded tails are scaled and limited together with the notes
    // they overlap.
    for (float& s : inside) s = std::clamp(s * gain_, -1.0f, 1.0f);
}

void Score::RenderShifted(int sampleRate, std::int64_t firstFrame, std::span<float> out, double shift) const {
    // Block limits in the score's own time, with the shift taken out so they compare directly with
    // note starts.
    const double blockStart = static_cast<double>(firstFrame) / sampleRate - shift;
    const double blockEnd =
        static_cast<double>(firstFrame + static_cast<std::int64_t>(out.size())) / sampleRate - shift;
    // Skips notes that must have ended: with a longest note of 2 s and a block starting at 10 s,
    // the search begins at 7.999 s. The extra millisecond absorbs rounding.
    auto it = std::lower_bound(notes_.begin(), notes_.end(), blockStart - longestNote_ - 1e-3,
                               [](const Note& n, double t) { return n.start < t; });
    for (; it != notes_.end() && it->start < blockEnd; ++it)
        RenderNote(*it, sampleRate, firstFrame, out, shift);
}

void Score::RenderNote(const Note& note, int sampleRate, std::int64_t firstFrame, std::span<float> out,
                       double shift) const {
    const Timbre& tb = timbres_[note.timbre];
    const double sr = sampleRate;
    const double dt = 1.0 / sr;
    const double startFrame = (note.start + shift) * sr;
    const double endFrame = startFrame + (note.duration + tb.release) * sr;
    // Rounded up so that no sample lies before the note: a start at frame 100.4 first sounds at
    // frame 101.
    const std::int64_t s0 =
        std::max<std::int64_t>(firstFrame, static_cast<std::int64_t>(std::ceil(startFrame)));
    const std::int64_t s1 = std::min<std::int64_t>(firstFrame + static_cast<std::int64_t>(out.size()),
                                                   static_cast<std::int64_t>(std::ceil(endFrame)));
    if (s0 >= s1) return;

    const auto& table = SineTable();
    // Seconds into the note at the first sample rendered, which is well past 0 when the block
    // begins mid-note. The starting states below derive from it.
    const double t0 = (static_cast<double>(s0) - startFrame) / sr;
    const double duration = note.duration;

    // Carrier phase in cycles at the first sample, from the closed forms of glide and vibrato.
    const double f0 = note.frequency;
    // An equal target counts as no glide, because the rate would be 0 and the phase formula
    // divides by it.
    const bool glides = note.glideTo > 0 && duration > 0 && note.glideTo != note.frequency;
    const double glideRate = glides ? std::log(note.glideTo / f0) / duration : 0.0;
    double phase = 0;
    double freq = f0;
    if (glides) {
        const double tg = std::min(t0, duration);
        // The integral of the exponential frequency curve, then a constant stretch at the target.
        // From 440 to 880 Hz over 1 s the rate is ln 2, so at 0.5 s the frequency is about 622 Hz
        // and the phase about 263 cycles.
        phase = f0 * (std::exp(glideRate * tg) - 1.0) / glideRate + (t0 - tg) * note.glideTo;
        freq = f0 * std::exp(glideRate * tg);
    } else {
        phase = f0 * t0;
    }
    const bool vibrates = tb.vibratoRate > 0 && tb.vibratoDepth > 0;
    if (vibrates) {
        // The integral of f0 * depth * sin(2 pi * rate * t), which is 0 at the note's start.
        phase +=
            f0 * tb.vibratoDepth * (1.0 - std::cos(kTwoPi * tb.vibratoRate * t0)) / (kTwoPi * tb.vibratoRate);
    }
    const bool bends = glides || vibrates;
    const float glideStep = glides ? static_cast<float>(std::exp(glideRate * dt)) : 1.0f;
    // Samples until the glide stops.
    std::int64_t glideLeft = glides ? static_cast<std::int64_t>(std::max(0.0, (duration - t0) * sr)) : 0;

    // Each partial keeps its own wrapped phase; `increment` is its cycles per sample at `freq`.
    const int partialCount = static_cast<int>(tb.partials.size());
    std::array<float, kMaxPartials> partialPhase{};
    std::array<float, kMaxPartials> partialIncrement{};
    std::array<float, kMaxPartials> partialLevel{};
    std::array<float, kMaxPartials> partialStep{};
    // Partials at or above half the sample rate would fold back as noise; they are left out.
    const double highest =
        std::max(f0, glides ? static_cast<double>(note.glideTo) : f0) * (1.0 + tb.vibratoDepth);
    for (int k = 0; k < partialCount; ++k) {
        const double ratio = tb.partials[k].ratio;
        const double rate = tb.brightnessDecay * k;
        // Uses the highest frequency the note can reach, so a partial does not drop out mid-glide.
        // At 48000 Hz, ratio 5 on a 5000 Hz note reaches 25000 Hz and is muted.
        const double audible = ratio * highest < sr * 0.5 ? 1.0 : 0.0;
        const double p = phase * ratio;
        // Kept strictly below one so the table lookup needs no bounds check.
        partialPhase[k] = std::min(static_cast<float>(p - std::floor(p)), 0.99999994f);
        // Per hertz of note frequency; the loop multiplies by the current frequency, so partials
        // follow glide and vibrato together.
        partialIncrement[k] = static_cast<float>(ratio * dt);
        // The first partial has k = 0 and gets no extra fading. With a brightness decay of 2, the
        // third fades at rate 4 and is at about 0.14 after 0.5 s.
        partialLevel[k] = static_cast<float>(audible * tb.partials[k].amplitude * std::exp(-rate * t0));
        partialStep[k] = static_cast<float>(std::exp(-rate * dt));
    }
    const bool modulates = tb.fmRatio > 0 && tb.fmIndex != 0;
    float fmPhase = 0;
    if (modulates) {
        const double p = phase * tb.fmRatio;
        fmPhase = static_cast<float>(p - std::floor(p));
    }
    const auto fmIncrement = static_cast<float>(tb.fmRatio * dt);
    // Divided by 2 pi because the index is in radians while phases here count cycles.
    float fmLevel = static_cast<float>(tb.fmIndex * Decay(t0, tb.fmDecay) / kTwoPi);  // in cycles
    const auto fmStep = static_cast<float>(DecayStep(dt, tb.fmDecay));
    float vibratoPhase =
        vibrates ? static_cast<float>(tb.vibratoRate * t0 - std::floor(tb.vibratoRate * t0)) : 0.0f;
    const auto vibratoIncrement = static_cast<float>(tb.vibratoRate * dt);

    // Envelope pieces, all advanced by steps.
    float attack = tb.attack > 0 ? static_cast<float>(std::min(1.0, t0 / tb.attack)) : 1.0f;
    const float attackStep = tb.attack > 0 ? static_cast<float>(dt / tb.attack) : 0.0f;
    // Samples left before the release starts; 0 when the block begins inside the release.
    std::int64_t holdLeft = static_cast<std::int64_t>(std::max(0.0, (duration - t0) * sr));
    float release =
        t0 <= duration
            ? 1.0f
            : (tb.release > 0 ? static_cast<float>(std::max(0.0, 1.0 - (t0 - duration) / tb.release)) : 0.0f);
    // Without a release time, one step takes the level from 1 to 0.
    const float releaseStep = tb.release > 0 ? static_cast<float>(dt / tb.release) : 1.0f;
    float decayLevel = static_cast<float>(Decay(t0, tb.decay));
    const auto decayStep = static_cast<float>(DecayStep(dt, tb.decay));
    const float sustain = tb.sustain;
    float noiseLevel = static_cast<float>(tb.noise * Decay(t0, tb.noiseDecay));
    const auto noiseStep = static_cast<float>(DecayStep(dt, tb.noiseDecay));

    // Box-filtered noise: a running sum over the last `noiseSmoothing` hashed samples.
    const auto seed = static_cast<std::uint32_t>(note.start * 7919.0 + note.frequency * 13.0);
    const int smoothing = tb.noiseSmoothing;
    // Averaging n samples of white noise lowers its level by sqrt(n); scale that back.
    const auto noiseScale = static_cast<float>(1.0 / std::sqrt(static_cast<double>(smoothing)));
    const bool noisy = tb.noise > 0;
    float noiseSum = 0;
    if (noisy) {
        // Fills the window with the samples just before s0, so the loop only has to slide it and
        // the noise does not depend on where the block began.
        for (int j = 1; j <= smoothing; ++j) noiseSum += HashNoise(seed + static_cast<std::uint32_t>(s0 - j));
    }

    auto wrap = [](float p) { return p >= 1.0f ? p - static_cast<float>(static_cast<int>(p)) : p; };
    auto lookup = [&table](float cycles) {
        // Any sign: FM can push a phase below zero.
        float wrapped = cycles - static_cast<float>(static_cast<int>(cycles));
        if (wrapped < 0) wrapped += 1.0f;
        const float x = wrapped * kTableSize;
        // Rounding can bring the wrapped phase up to exactly 1; the clamp then keeps i + 1 inside
        // the table.
        const int i = std::min(static_cast<int>(x), kTableSize - 1);
        const float frac = x - static_cast<float>(i);
        return table[i] + (table[i + 1] - table[i]) * frac;
    };

    auto currentFreq = static_cast<float>(freq);
    const float gain = note.gain;
    float* dst = out.data() + (s0 - firstFrame);
    for (std::int64_t s = s0; s < s1; ++s, ++dst) {
        // Decay runs from the note's start, alongside the attack. With a sustain of 0.25 and a
        // decay level of 0.5, the bracket is 0.25 + 0.75 * 0.5 = 0.625.
        const float envelope = attack * release * (sustain + (1.0f - sustain) * decayLevel);
        float f = currentFreq;
        if (bends) {
            if (vibrates) f *= 1.0f + tb.vibratoDepth * lookup(vibratoPhase);
            // Stepped after f was read, so this sample still uses its own frequency. Once the
            // count runs out, the pitch holds.
            if (glideLeft > 0) {
                currentFreq *= glideStep;
                --glideLeft;
            }
            vibratoPhase = wrap(vibratoPhase + vibratoIncrement);
        }
        float tone = 0;
        if (modulates) {
            // One modulator drives all partials: the same offset in cycles is added to each phase
            // for the lookup, but not stored in it.
            const float modulation = fmLevel * lookup(fmPhase);
            for (int k = 0; k < partialCount; ++k) {
                tone += partialLevel[k] * lookup(partialPhase[k] + modulation);
                partialLevel[k] *= partialStep[k];
                partialPhase[k] = wrap(partialPhase[k] + partialIncrement[k] * f);
            }
            fmPhase = wrap(fmPhase + fmIncrement * f);
            fmLevel *= fmStep;
        } else {
            for (int k = 0; k < partialCount; ++k) {
                // Stored phases stay in [0, 1), so without FM the table can be read directly, with
                // no wrapping or clamping.
                const float x = partialPhase[k] * kTableSize;
                const int i = static_cast<int>(x);
                tone +=
                    partialLevel[k] * (table[i] + (table[i + 1] - table[i]) * (x - static_cast<float>(i)));
                partialLevel[k] *= partialStep[k];
                partialPhase[k] = wrap(partialPhase[k] + partialIncrement[k] * f);
            }
        }
        if (noisy) {
            // Slides the window by one: with a smoothing of 4, sample 100 brings in 100 and drops
            // 96, leaving 97 to 100.
            const auto index = static_cast<std::uint32_t>(s);
            noiseSum +=
                HashNoise(seed + index) - HashNoise(seed + index - static_cast<std::uint32_t>(smoothing));
            tone += noiseLevel * noiseSum * noiseScale;
            noiseLevel *= noiseStep;
        }
        *dst += gain * envelope * tone;

        attack = std::min(1.0f, attack + attackStep);
        if (holdLeft > 0) {
            --holdLeft;
        } else {
            release = std::max(0.0f, release - releaseStep);
        }
        decayLevel *= decayStep;
    }
}

AudioClipPtr MakeClip(std::string name, Score score, AudioClip::Storage storage) {
    // Read before the score is moved from on the next line.
    const double length = score.length();
    // Copies of the render callback share this one score, which is const and so cannot change
    // while clips render from it.
    auto shared = std::make_shared<const Score>(std::move(score));
    return std::make_shared<const AudioClip>(
        std::move(name), length,
        [shared](int sampleRate, std::int64_t firstFrame, std::span<float> out) {
            shared->Render(sampleRate, firstFrame, out);
        },
        storage);
}

}  // namespace Lumora::Engine::Synth
