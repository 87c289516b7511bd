/*
 * Composes the sound effects in code instead of loading recordings. Each effect's function fills a
 * Sketch: Use registers a timbre and returns its number, Play adds notes that name that number,
 * and Finish sets the length and gives the score away. MakeEffectClip finds the function by name,
 * runs it anew on each call and has the synth make a clip of the score. The flute tune is handled
 * apart from the table, because its clip is streamed.
 */
#include "core/SoundEffects.h"

#include <functional>
#include <map>
#include <string>

#include "core/SoundLibrary.h"
#include "core/SynthPalette.h"
#include "platform/engine/SoundSynth.h"

namespace Lumora::Core {
namespace {

using Engine::Synth::Dice;
using Engine::Synth::Note;
using Engine::Synth::Score;
using Engine::Synth::Timbre;

// Notes are MIDI numbers, twelve to the octave: 72 is a C and 84 the C above it.
float Hz(int midi) {
    return Engine::Synth::NoteFrequency(midi);
}

// Writes one effect: instruments, then notes; the clip lasts until the last note has rung out.
class Sketch {
public:
    int Use(Timbre timbre) { return score_.AddTimbre(std::move(timbre)); }
    // Times are in seconds and frequencies in hertz; notes that keep their pitch leave `glideTo`
    // at 0.
    void Play(int timbre, double start, double duration, float frequency, float gain, float glideTo = 0) {
        score_.Add(Note{start, duration, frequency, gain, timbre, glideTo});
    }
    Score Finish(double minimumLength = 0) {
        // The longer of the two wins, so a minimum can pad a score but never cuts off a ringing
        // note.
        score_.SetLength(std::max(minimumLength, score_.TailEnd()));
        // The score is moved out, so a sketch can be finished only once.
        return std::move(score_);
    }

private:
    Score score_;
};

Score ButtonClick() {
    Sketch s;
    const int pop = s.Use(Palette::SoftSine());
    s.Play(pop, 0, 0.045, 620, 0.55f, 980);
    return s.Finish();
}

// The prize wheel's peg passing a segment: a short dry tap, quiet, since it repeats fast.
Score WheelTick() {
    Sketch s;
    const int tap = s.Use(Palette::SoftSine());
    s.Play(tap, 0, 0.02, 1400, 0.25f, 900);
    return s.Finish();
}

Score CoinsPop() {
    Sketch s;
    Timbre coin = Palette::Square();
    coin.decay = 0.25f;
    coin.sustain = 0.3f;
    coin.release = 0.12f;
    const int c = s.Use(coin);
    // The second note begins at 0.07, just as this one ends, five semitones higher.
    s.Play(c, 0, 0.07, Hz(83), 0.22f);     // B5
    s.Play(c, 0.07, 0.26, Hz(88), 0.22f);  // E6
    return s.Finish();
}

Score BuyPop() {
    Sketch s;
    const int pluck = s.Use(Palette::Pluck());
    const int bell = s.Use(Palette::Bell());
    const int notes[] = {72, 76, 79, 84};
    // Climbs a C major chord every 0.06 s; the last note starts at 0.18, so the bell at 0.24 falls
    // on the next step with the E above.
    for (int i = 0; i < 4; ++i) s.Play(pluck, i * 0.06, 0.08, Hz(notes[i]), 0.3f);
    s.Play(bell, 0.24, 0.2, Hz(88), 0.18f);
    return s.Finish();
}

Score CandyMatch() {
    Sketch s;
    const int pop = s.Use(Palette::SoftSine());
    const int bell = s.Use(Palette::Bell());
    // 520 to 1040 Hz is exactly one octave up.
    s.Play(pop, 0, 0.08, 520, 0.5f, 1040);
    s.Play(bell, 0.03, 0.05, Hz(91), 0.12f);  // G6 sparkle
    return s.Finish();
}

Score CandyFalling() {
    Sketch s;
    Timbre knock = Palette::Marimba();
    knock.decay = 0.06f;
    knock.noise = 0.25f;
    // The noise dies in 0.01 s against 0.06 for the tone, leaving just a click at the front.
    knock.noiseDecay = 0.01f;
    knock.noiseSmoothing = 6;
    const int k = s.Use(knock);
    s.Play(k, 0, 0.05, 260, 0.4f, 215);
    return s.Finish();
}

Score ColorBomb() {
    Sketch s;
    Timbre boom = Palette::Kick();
    boom.decay = 0.45f;
    boom.release = 0.2f;
    boom.noise = 0.55f;
    boom.noiseDecay = 0.22f;
    boom.noiseSmoothing = 14;
    const int b = s.Use(boom);
    const int bell = s.Use(Palette::Bell());
    s.Play(b, 0, 0.5, 115, 0.5f, 38);
    const int shimmer[] = {84, 88, 91, 96, 95, 91};
    // Waits 0.08 s so the boom is heard first; the line rises to 96 and turns back, its last note
    // starting at 0.355.
    for (int i = 0; i < 6; ++i) s.Play(bell, 0.08 + i * 0.055, 0.1, Hz(shimmer[i]), 0.13f);
    return s.Finish();
}

Score LineBlast() {
    Sketch s;
    Timbre laser;
    // Starts from a plain Timbre, not a palette one, so fields not set here keep the defaults of
    // that type.
    laser.partials = {{1, 1}, {2, 0.45f}, {3, 0.25f}};
    laser.attack = 0.004f;
    laser.decay = 0.22f;
    laser.release = 0.08f;
    laser.fmRatio = 0.5f;
    laser.fmIndex = 2.2f;
    laser.fmDecay = 0.15f;
    const int l = s.Use(laser);
    const int whoosh = s.Use(Palette::Noise(3, 0.18f));
    // Falls about three octaves in 0.3 s, with the noise starting alongside it.
    s.Play(l, 0, 0.3, 1800, 0.35f, 220);
    s.Play(whoosh, 0, 0.25, 1000, 0.18f);
    return s.Finish();
}

Score CandyWrap() {
    Sketch s;
    Timbre whump = Palette::Kick();
    whump.decay = 0.25f;
    whump.partials = {{1, 1}, {2, 0.25f}};
    const int w = s.Use(whump);
    const int bell = s.Use(Palette::Bell());
    s.Play(w, 0, 0.25, 210, 0.6f, 70);
    // The two bells sound together, five semitones apart, while the thump is still falling.
    s.Play(bell, 0.05, 0.2, Hz(76), 0.15f);
    s.Play(bell, 0.05, 0.2, Hz(81), 0.12f);
    return s.Finish();
}

Score BoosterAward() {
    Sketch s;
    const int bell = s.Use(Palette::Bell());
    const int pad = s.Use(Palette::ElectricPiano());
    const int run[] = {72, 76, 79, 84, 88, 91, 96};
    // The seventh note starts at 6 x 0.055 = 0.33 and lasts until 0.41, so the chord at 0.4
    // follows without a gap.
    for (int i = 0; i < 7; ++i) s.Play(bell, i * 0.055, 0.08, Hz(run[i]), 0.14f);
    for (int note : {72, 76, 79}) s.Play(pad, 0.4, 0.35, Hz(note), 0.12f);
    return s.Finish();
}

Score Collectable() {
    Sketch s;
    const int bell = s.Use(Palette::Bell());
    s.Play(bell, 0, 0.1, Hz(79), 0.22f);
    s.Play(bell, 0.11, 0.25, Hz(84), 0.22f);
    // An octave above the note it sounds with and about a third of its gain, so it brightens that
    // note.
    s.Play(bell, 0.11, 0.25, Hz(96), 0.07f);
    return s.Finish();
}

Score Honey() {
    Sketch s;
    Timbre gloop = Palette::SoftSine();
    gloop.decay = 0.2f;
    gloop.vibratoRate = 18;
    gloop.vibratoDepth = 0.07f;
    const int g = s.Use(gloop);
    s.Play(g, 0, 0.18, 420, 0.5f, 180);
    return s.Finish();
}

Score Syrup() {
    Sketch s;
    Timbre slurp = Palette::SoftSine();
    slurp.decay = 0.25f;
    slurp.vibratoRate = 24;
    slurp.vibratoDepth = 0.04f;
    slurp.fmRatio = 2;
    slurp.fmIndex = 0.8f;
    slurp.fmDecay = 0.2f;
    const int g = s.Use(slurp);
    // Slides up where Honey slides down, which helps keep these two wobbling sounds apart.
    s.Play(g, 0, 0.2, 240, 0.45f, 620);
    return s.Finish();
}

Score Ice() {
    Sketch s;
    const int crack = s.Use(Palette::Noise(1, 0.035f));
    Timbre glass = Palette::Bell();
    glass.decay = 0.18f;
    const int g = s.Use(glass);
    s.Play(crack, 0, 0.05, 1000, 0.45f);
    // The two glass notes start 30 ms apart, the first while the crack is still sounding.
    s.Play(g, 0.01, 0.05, Hz(100), 0.12f);  // E7
    s.Play(g, 0.04, 0.05, Hz(103), 0.1f);   // G7
    return s.Finish();
}

Score Chocolate() {
    Sketch s;
    const int crunch = s.Use(Palette::Noise(3, 0.02f));
    const int body = s.Use(Palette::Kick());
    // The gaps of 0.04, 0.05 and 0.04 s and the uneven gains keep the crunches irregular. Both
    // arrays are read by the same index, so they must match the loop's count.
    const double at[] = {0, 0.04, 0.09, 0.13};
    const float gain[] = {0.5f, 0.35f, 0.42f, 0.25f};
    for (int i = 0; i < 4; ++i) s.Play(crunch, at[i], 0.02, 1000 + 100 * i, gain[i]);
    s.Play(body, 0, 0.06, 160, 0.35f, 110);
    return s.Finish();
}

Score Marshmallow() {
    Sketch s;
    const int puff = s.Use(Palette::Noise(16, 0.1f));
    Timbre soft = Palette::SoftSine();
    // A slower onset takes the edge off the tone under the puff.
    soft.attack = 0.02f;
    soft.decay = 0.12f;
    const int t = s.Use(soft);
    s.Play(puff, 0, 0.15, 1000, 0.4f);
    s.Play(t, 0, 0.12, 330, 0.3f, 260);
    return s.Finish();
}

Score ChocolateExpand() {
    Sketch s;
    Timbre bubble = Palette::SoftSine();
    bubble.decay = 0.25f;
    bubble.vibratoRate = 12;
    bubble.vibratoDepth = 0.1f;
    const int b = s.Use(bubble);
    s.Play(b, 0, 0.22, 140, 0.5f, 95);
    // Starts while the first bubble, 0.22 s long, still sounds, so the two overlap by 0.09 s.
    s.Play(b, 0.13, 0.22, 185, 0.4f, 120);
    return s.Finish();
}

Score ErrorBuzz() {
    Sketch s;
    const int buzz = s.Use(Palette::Square());
    s.Play(buzz, 0, 0.12, 220, 0.22f);
    // About four semitones below the first buzz, after a gap of 0.03 s.
    s.Play(buzz, 0.15, 0.18, 175, 0.22f);
    return s.Finish();
}

Score Compliment() {
    Sketch s;
    const int bell = s.Use(Palette::Bell());
    const int notes[] = {84, 86, 88, 91, 93, 96};
    // A rising C major pentatonic run; the last note starts at 0.25, and the bell at 0.32 tops it
    // with a quieter E.
    for (int i = 0; i < 6; ++i) s.Play(bell, i * 0.05, 0.08, Hz(notes[i]), 0.13f);
    s.Play(bell, 0.32, 0.2, Hz(100), 0.08f);
    return s.Finish();
}

Score ReachedGoal() {
    Sketch s;
    const int brass = s.Use(Palette::ElectricPiano());
    const int pluck = s.Use(Palette::Pluck());
    s.Play(pluck, 0, 0.08, Hz(67), 0.25f);
    s.Play(pluck, 0.1, 0.08, Hz(72), 0.25f);
    // The two plucked notes, 67 and 72, come back as the bottom of this C major chord.
    for (int note : {67, 72, 76, 79}) s.Play(brass, 0.2, 0.45, Hz(note), 0.14f);
    return s.Finish();
}

Score StarProgress() {
    Sketch s;
    const int bell = s.Use(Palette::Bell());
    s.Play(bell, 0, 0.2, Hz(88), 0.25f);
    // Seven semitones above the main note and softer; the late 100 is that main note an octave up.
    s.Play(bell, 0, 0.2, Hz(95), 0.1f);
    s.Play(bell, 0.08, 0.15, Hz(100), 0.08f);
    return s.Finish();
}

// A steady shower with scattered drops; built to loop without a seam.
Score Rain() {
    constexpr double kLength = 4.0;
    Sketch s;
    Timbre bed = Palette::Noise(6, 0);
    // With no attack or release, the two noise beds neither swell in nor fade out, which would be
    // heard at every turn of the loop.
    bed.attack = 0;
    bed.release = 0;
    Timbre rumble = Palette::Noise(28, 0);
    rumble.attack = 0;
    rumble.release = 0;
    const int hiss = s.Use(bed);
    const int low = s.Use(rumble);
    Timbre drop = Palette::SoftSine();
    drop.decay = 0.03f;
    drop.release = 0.02f;
    const int d = s.Use(drop);
    s.Play(hiss, 0, kLength, 1000, 0.16f);
    s.Play(low, 0, kLength, 500, 0.3f);
    // The fixed seed gives the same shower each time. Start, pitch and gain are drawn in that
    // order for each drop, so another draw in between would change all that follow.
    Dice dice(0x5eed01u);
    for (int i = 0; i < 48; ++i) {
        // Keeps the last 0.1 s free of new drops: one starting at 3.9 plays for 0.012 s with a
        // 0.02 s release and is over before the loop point at 4.0.
        const double at = dice.Range(0.0f, static_cast<float>(kLength - 0.1));
        const float pitch = dice.Range(1300.0f, 3200.0f);
        s.Play(d, at, 0.012, pitch, dice.Range(0.04f, 0.12f), pitch * 1.4f);
    }
    return s.Finish(kLength);
}

// A gentle pastoral tune over a harp, sixteen bars that come round again.
Score FluteTune() {
    constexpr double kBeat = 0.6;  // 100 beats a minute
    constexpr int kBars = 16;
    Sketch s;
    const int flute = s.Use(Palette::Flute());
    const int harp = s.Use(Palette::Pluck());
    const int pad = s.Use(Palette::Pad());
    // D major: melody as (MIDI note, beats); 0 is a rest.
    const int melody[][2] = {{74, 2}, {76, 1}, {78, 1}, {81, 3}, {78, 1}, {79, 2}, {78, 1}, {76, 1}, {74, 4},
                             {71, 2}, {74, 1}, {76, 1}, {78, 2}, {76, 2}, {74, 1}, {76, 1}, {78, 1}, {81, 1},
                             {79, 4}, {81, 2}, {83, 1}, {81, 1}, {78, 3}, {76, 1}, {74, 2}, {76, 1}, {78, 1},
                             {76, 4}, {78, 2}, {76, 1}, {74, 1}, {71, 2}, {73, 2}, {74, 6}, {0, 2}};
    // The beats add up to 64, the sixteen bars of four that the harp plays; a changed melody must
    // keep that sum to stay in step.
    double at = 0;
    for (const auto& [note, beats] : melody) {
        // Ending 0.06 s early separates the notes; a rest plays nothing but still moves `at` on.
        if (note) s.Play(flute, at, beats * kBeat - 0.06, Hz(note), 0.3f);
        at += beats * kBeat;
    }
    // I - vi - IV - V throughout.
    const int chords[][3] = {{62, 66, 69}, {59, 62, 66}, {55, 59, 62}, {57, 61, 64}};
    for (int bar = 0; bar < kBars; ++bar) {
        const auto& chord = chords[bar % 4];
        const double barStart = bar * 4 * kBeat;
        s.Play(pad, barStart, 4 * kBeat - 0.3, Hz(chord[0] - 12), 0.06f);
        const int pattern[] = {0, 1, 2, 1, 0, 1, 2, 1};
        for (int i = 0; i < 8; ++i) {
            const int step = pattern[i];
            // Raises the chord's lowest note an octave in the second half of the bar: 62, 66, 69
            // is played as 62 66 69 66 74 66 69 66.
            const int note = chord[step] + (i >= 4 && step == 0 ? 12 : 0);
            s.Play(harp, barStart + i * kBeat * 0.5, 0.25, Hz(note), 0.1f);
        }
    }
    Score score = s.Finish();
    // Replaces the length Finish took from the last tail: 16 x 4 x 0.6 = 38.4 s, so the loop
    // returns on the beat. The wrapped tails let the final notes ring on over the start.
    score.SetLength(kBars * 4 * kBeat);
    score.SetWrapTails(true);
    return score;
}

using Composer = Score (*)();

// Built on the first call and then kept; `std::less<>` lets a string_view be looked up without
// making a string.
const std::map<std::string, Composer, std::less<>>& Effects() {
    static const std::map<std::string, Composer, std::less<>> effects = {
        {"Button", ButtonClick},
        {"CoinsPopButton", CoinsPop},
        {"BuyPopButton", BuyPop},
        {"CandyMatch", CandyMatch},
        {"CandyFalling", CandyFalling},
        {"ColorBomb", ColorBomb},
        {"LineVerticalHorizontal", LineBlast},
        {"CandyWrap", CandyWrap},
        {"BoosterAward", BoosterAward},
        {"Collectable", Collectable},
        {"Honey", Honey},
        {"Syrup", Syrup},
        {"Ice", Ice},
        {"Chocolate", Chocolate},
        {"Marshmallow", Marshmallow},
        {"ChocolateExpand", ChocolateExpand},
        {"Error", ErrorBuzz},
        {"ComplimentText", Compliment},
        {"ReachedGoal", ReachedGoal},
        {"StarProgressBar", StarProgress},
        {"Rain", Rain},
        {"WheelTick", WheelTick},
    };
    return effects;
}

}  // namespace

Engine::AudioClipPtr MakeEffectClip(std::string_view name) {
    // Tested first because the tune is not in the table.
    if (name == kFluteMusic)
        return Engine::Synth::MakeClip(std::string(name), FluteTune(), Engine::AudioClip::Storage::Streamed);
    const auto& effects = Effects();
    auto it = effects.find(name);
    // An unknown name gives null, so callers must check the result.
    if (it == effects.end()) return nullptr;
    return Engine::Synth::MakeClip(std::string(name), it->second(), Engine::AudioClip::Storage::Buffered);
}

}  // namespace Lumora::Core
