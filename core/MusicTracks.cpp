/*
 * Composes the game's looping music from a small table of songs, giving each one a calm menu
 * version and a busier in-level version in the same key and over the same chords. Each version
 * lays its accompaniment bar by bar into a score, then writes a melody from seeded dice and adds
 * it on top, and the score is rendered into a streamed clip. Positions are counted in beats or
 * bars and turned into seconds only when notes are added. The dice are passed along by reference,
 * so the order of draws is part of the tune: one extra draw changes what follows.
 */
#include "core/MusicTracks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/SoundLibrary.h"
#include "core/SynthPalette.h"
#include "platform/engine/SoundSynth.h"

namespace Lumora::Core {
namespace {

using Engine::Synth::Dice;
using Engine::Synth::Note;
using Engine::Synth::Score;

// WriteMelody lays out eight phrases of two bars and the chords repeat every eight bars, so this
// count cannot change without changing those too.
constexpr int kBarsPerLoop = 16;
constexpr int kBeatsPerBar = 4;

// What a menu track and its in-level partner share.
struct Song {
    int tonic;                  // MIDI note of the key's tonic near middle C
    std::array<int, 8> chords;  // scale degree of each bar's triad (0 = I, 3 = IV, 4 = V, 5 = vi)
    double menuBpm;
    double ingameBpm;
    std::uint32_t seed;
};

// The table needs a row for each of the kMusicPairs. A missing row would be filled with zeros, and
// Begin divides by the tempo.
constexpr std::array<Song, kMusicPairs> kSongs = {{
    {60, {0, 4, 5, 3, 0, 4, 3, 4}, 88, 116, 11},  // C major: I V vi IV I V IV V
    {65, {5, 3, 0, 4, 5, 3, 1, 4}, 84, 112, 23},  // F major: vi IV I V vi IV ii V
    {67, {0, 5, 1, 4, 0, 2, 3, 4}, 92, 120, 37},  // G major: I vi ii V I iii IV V
}};

constexpr std::array<int, 7> kMajor = {0, 2, 4, 5, 7, 9, 11};

// Rounds towards minus infinity for a positive b, where plain division would round towards zero:
// -1 over 7 gives -1, and so does -7, while -8 gives -2. DegreeNote relies on this for degrees
// below the tonic.
int FloorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// MIDI note of a scale degree (any integer; 7 is the tonic an octave up).
int DegreeNote(int tonic, int degree) {
    // With tonic 60, degree 9 is one octave plus degree 2, so 60 + 12 + 4 = 76. Degree -1 is
    // octave -1 plus degree 6, so 60 - 12 + 11 = 59. The remainder stays within 0 to 6, the bounds
    // of kMajor.
    const int octave = FloorDiv(degree, 7);
    return tonic + 12 * octave + kMajor[static_cast<std::size_t>(degree - 7 * octave)];
}

bool InChord(int degree, int chordRoot) {
    // The second modulo brings negative differences into 0 to 6, so octaves do not matter: degree
    // -1 over root 4 gives -5, then 2, which is the chord's third.
    const int d = ((degree - chordRoot) % 7 + 7) % 7;
    return d == 0 || d == 2 || d == 4;
}

struct Onset {
    double beat;
    double length;
};
using Rhythm = std::vector<Onset>;  // two bars

// In each rhythm the notes follow one another without gaps and fill exactly eight beats. None may
// be empty, since WriteMelody takes the last note of a phrase. The vectors are built at program
// start-up, so a static initialiser in another source file must not ask for a track.
const std::array<Rhythm, 3> kCalmRhythms = {{
    {{0, 1.5}, {1.5, 0.5}, {2, 2}, {4, 1}, {5, 1}, {6, 2}},
    {{0, 1}, {1, 1}, {2, 1.5}, {3.5, 0.5}, {4, 3}, {7, 1}},
    {{0, 2}, {2, 1}, {3, 1}, {4, 1.5}, {5.5, 0.5}, {6, 2}},
}};

const std::array<Rhythm, 3> kBusyRhythms = {{
    {{0, 0.5},
     {0.5, 0.5},
     {1, 1},
     {2, 0.5},
     {2.5, 0.5},
     {3, 1},
     {4, 0.5},
     {4.5, 0.5},
     {5, 0.5},
     {5.5, 0.5},
     {6, 2}},
    {{0, 1}, {1, 0.5}, {1.5, 0.5}, {2, 1}, {3, 1}, {4, 0.5}, {4.5, 1}, {5.5, 0.5}, {6, 1}, {7, 1}},
    {{0, 0.75},
     {0.75, 0.75},
     {1.5, 0.5},
     {2, 1},
     {3, 0.5},
     {3.5, 0.5},
     {4, 1.5},
     {5.5, 0.5},
     {6, 1.5},
     {7.5, 0.5}},
}};

struct MelodyNote {
    double beat;  // from the loop's start
    double length;
    int degree;
};

// A melody over the 16 bars: two-bar phrases on a few rhythms, strong beats on chord tones, steps
// between, the second half echoing the first, each half closing on the tonic.
std::vector<MelodyNote> WriteMelody(const Song& song, const std::array<Rhythm, 3>& rhythms, Dice& dice) {
    const int motif = dice.Range(0, 3);
    // As long as Range leaves out its upper bound, the shift is one or two places modulo three, so
    // the contrasting rhythm differs from the motif.
    const int contrast = (motif + 1 + dice.Range(0, 2)) % 3;
    const std::array<int, 4> phraseRhythm = {motif, motif, contrast, motif};
    std::vector<std::vector<MelodyNote>> phrases;
    int degree = 4;
    auto write = [&](int phrase, const Rhythm& rhythm) {
        std::vector<MelodyNote> notes;
        const double phraseStart = phrase * 2.0 * kBeatsPerBar;
        for (std::size_t i = 0; i < rhythm.size(); ++i) {
            const Onset& onset = rhythm[i];
            // An onset at beat 5.5 of phrase 3 lies at 24 + 5.5 = 29.5, which is bar 7, and takes
            // the last chord of the cycle. Within its bar it falls on 1.5, so it is a weak note.
            const int bar = static_cast<int>((phraseStart + onset.beat) / kBeatsPerBar);
            const int chord = song.chords[static_cast<std::size_t>(bar % 8)];
            const double inBar = onset.beat - kBeatsPerBar * std::floor(onset.beat / kBeatsPerBar);
            // Exact comparison works here because the onsets are multiples of a quarter beat,
            // which a double holds without rounding.
            const bool strong = inBar == 0 || inBar == 2;
            if (strong) {
                // Nearest chord tone, either side on a tie.
                int best = degree;
                // Neighbouring chord tones are at most three degrees apart, so a match turns up by
                // reach 1. With reach 0 both sides match and the dice are still drawn, though
                // either result is the same note; skipping that draw would alter the rest of the
                // tune.
                for (int reach = 0; reach <= 3; ++reach) {
                    const bool up = InChord(degree + reach, chord);
                    const bool down = InChord(degree - reach, chord);
                    if (up || down) {
                        best = up && down ? (dice.Chance(0.5f) ? degree + reach : degree - reach)
                                          : (up ? degree + reach : degree - reach);
                        break;
                    }
                }
                degree = best;
            } else {
                static constexpr std::array<int, 6> kSteps = {-1, 1, -1, 1, -2, 2};
                degree += kSteps[static_cast<std::size_t>(dice.Range(0, 6))];
            }
            // Keep the line in a singable range, leaning back towards the middle.
            if (degree > 9) degree -= 2;
            // A step or a chord move adds at most two, so one correction is enough to keep the
            // degree within -1 to 9: 11 becomes 9 and -3 becomes -1.
            if (degree < -1) degree += 2;
            notes.push_back({phraseStart + onset.beat, onset.length, degree});
        }
        return notes;
    };
    phrases.reserve(8);
    for (int phrase = 0; phrase < 4; ++phrase) {
        phrases.push_back(write(phrase, rhythms[static_cast<std::size_t>(phraseRhythm[phrase])]));
    }
    // Second half: an echo of the first with its third phrase rewritten.
    for (int phrase = 4; phrase < 8; ++phrase) {
        if (phrase == 6) {
            phrases.push_back(write(phrase, rhythms[static_cast<std::size_t>(phraseRhythm[2])]));
            continue;
        }
        std::vector<MelodyNote> echo = phrases[static_cast<std::size_t>(phrase - 4)];
        // Four phrases are 32 beats, or eight bars, which is one full turn of the chords. The
        // copied notes therefore meet the same harmony as before.
        for (MelodyNote& n : echo) n.beat += 4 * 2.0 * kBeatsPerBar;
        phrases.push_back(std::move(echo));
    }
    std::vector<MelodyNote> melody;
    for (std::size_t p = 0; p < phrases.size(); ++p) {
        auto& notes = phrases[p];
        if (p == 3 || p == 7) {
            // Close on the tonic (or the third above it), held to the end of the phrase.
            MelodyNote& last = notes.back();
            // Degrees up to 0 close on 0, 1 to 3 on 2, and 4 and above on 7, so the last note
            // moves by three degrees at most. In phrase 3 a last note starting at beat 30 is
            // stretched to 32 - 30 = 2 beats.
            last.degree = last.degree >= 4 ? 7 : (last.degree >= 1 ? 2 : 0);
            last.length = (p + 1) * 2.0 * kBeatsPerBar - last.beat;
        }
        melody.insert(melody.end(), notes.begin(), notes.end());
    }
    return melody;
}

// The chord's three tones placed in the octave nearest `centre`.
std::array<int, 3> Voicing(int tonic, int chord, int centre) {
    std::array<int, 3> notes{};
    for (int i = 0; i < 3; ++i) {
        // Each tone moves by octaves until it is within six semitones of the centre. With tonic
        // 60, chord 4 and centre 64, the notes 67, 71 and 74 become 67, 59 and 62, sorted to 59,
        // 62, 67. Keeping the tones near one centre avoids large leaps between chords.
        int note = DegreeNote(tonic, chord + 2 * i);
        while (note - centre > 6) note -= 12;
        while (centre - note > 6) note += 12;
        notes[static_cast<std::size_t>(i)] = note;
    }
    std::sort(notes.begin(), notes.end());
    return notes;
}

Score Begin(double bpm, double& beat) {
    // Hands back the length of a beat in seconds as well as the score. At 120 beats a minute a
    // beat is 0.5 s and the 64-beat loop lasts 32 s.
    beat = 60.0 / bpm;
    Score score(kBarsPerLoop * kBeatsPerBar * beat);
    score.SetWrapTails(true);
    return score;
}

void AddMelody(Score& score, int timbre, const std::vector<MelodyNote>& melody, int tonic, double beat,
               float gain, Dice& dice) {
    for (const MelodyNote& n : melody) {
        const float velocity = gain * dice.Range(0.85f, 1.0f);
        // Notes sound for 92 percent of their written length, leaving a small gap before the next
        // one. At 120 beats a minute a one-beat note at beat 4 starts at 2 s and lasts 0.46 s. The
        // melody sits an octave above the song's tonic.
        score.Add(Note{n.beat * beat, n.length * beat * 0.92,
                       Engine::Synth::NoteFrequency(DegreeNote(tonic + 12, n.degree)), velocity, timbre});
    }
}

Score CalmTrack(const Song& song) {
    double beat = 0;
    Score score = Begin(song.menuBpm, beat);
    Dice dice(song.seed);
    const int pad = score.AddTimbre(Palette::Pad());
    const int bass = score.AddTimbre(Palette::Bass());
    const int keys = score.AddTimbre(Palette::ElectricPiano());
    const int bell = score.AddTimbre(Palette::Bell());
    const double bar = kBeatsPerBar * beat;
    for (int b = 0; b < kBarsPerLoop; ++b) {
        const int chord = song.chords[static_cast<std::size_t>(b % 8)];
        const double at = b * bar;
        for (int note : Voicing(song.tonic, chord, 64)) {
            // The 0.3 is in seconds, not beats, so it takes a larger share of the bar at faster
            // tempos.
            score.Add(Note{at, bar - 0.3, Engine::Synth::NoteFrequency(note), 0.06f, pad});
        }
        const int root = DegreeNote(song.tonic - 24, chord);
        score.Add(Note{at, 1.8 * beat, Engine::Synth::NoteFrequency(root), 0.26f, bass});
        // Odd bars move the second bass note up a fifth, seven semitones: over chord 5 in the
        // first song the root is 45 and the second note 52.
        score.Add(Note{at + 2 * beat, 1.8 * beat, Engine::Synth::NoteFrequency(root + (b % 2 ? 7 : 0)), 0.22f,
                       bass});
        if (b >= 8) {
            // The second half adds a soft broken chord.
            const auto tones = Voicing(song.tonic + 12, chord, 76);
            constexpr std::array<int, 8> kPattern = {0, 1, 2, 1, 0, 1, 2, 1};
            for (int i = 0; i < 8; ++i) {
                score.Add(Note{at + i * beat * 0.5, beat * 0.4,
                               Engine::Synth::NoteFrequency(
                                   tones[static_cast<std::size_t>(kPattern[static_cast<std::size_t>(i)])]),
                               0.045f, bell});
            }
        }
    }
    // WriteMelody finishes all its draws before AddMelody starts drawing a loudness for each note
    // from the same dice.
    AddMelody(score, keys, WriteMelody(song, kCalmRhythms, dice), song.tonic, beat, 0.18f, dice);
    score.SetGain(0.85f);
    return score;
}

Score BusyTrack(const Song& song) {
    double beat = 0;
    Score score = Begin(song.ingameBpm, beat);
    // A seed derived from the song's own gives this version a different run of draws from the calm
    // one: seed 11 becomes 87110. The result is a new melody over the shared chords.
    Dice dice(song.seed * 7919u + 1u);
    const int pad = score.AddTimbre(Palette::Pad());
    const int bass = score.AddTimbre(Palette::Bass());
    const int pluck = score.AddTimbre(Palette::Pluck());
    const int lead = score.AddTimbre(Palette::Marimba());
    const int kick = score.AddTimbre(Palette::Kick());
    const int snare = score.AddTimbre(Palette::Snare());
    const int hat = score.AddTimbre(Palette::Hat());
    const double bar = kBeatsPerBar * beat;
    const double eighth = beat * 0.5;
    for (int b = 0; b < kBarsPerLoop; ++b) {
        const int chord = song.chords[static_cast<std::size_t>(b % 8)];
        const double at = b * bar;
        for (int note : Voicing(song.tonic, chord, 62)) {
            score.Add(Note{at, bar - 0.3, Engine::Synth::NoteFrequency(note), 0.035f, pad});
        }
        const int root = DegreeNote(song.tonic - 24, chord);
        // Semitones above the root for each eighth note: the root itself, its fifth at 7 and its
        // octave at 12.
        constexpr std::array<int, 8> kBassLine = {0, 0, 12, 0, 7, 0, 12, 7};
        for (int i = 0; i < 8; ++i) {
            score.Add(Note{at + i * eighth, eighth * 0.8,
                           Engine::Synth::NoteFrequency(root + kBassLine[static_cast<std::size_t>(i)]), 0.17f,
                           bass});
        }
        const auto tones = Voicing(song.tonic + 12, chord, 72);
        constexpr std::array<int, 8> kArp = {0, 1, 2, 1, 2, 0, 1, 2};
        for (int i = 0; i < 8; ++i) {
            score.Add(Note{at + i * eighth, eighth * 0.6,
                           Engine::Synth::NoteFrequency(
                               tones[static_cast<std::size_t>(kArp[static_cast<std::size_t>(i)])]),
                           0.07f, pluck});
        }
        for (double k : {0.0, 2.0}) score.Add(Note{at + k * beat, 0.12, 140, 0.5f, kick, 45});
        // Odd bars get an extra, softer kick half a beat after the one on beat 2, so the drum
        // pattern repeats every two bars.
        if (b % 2) score.Add(Note{at + 2.5 * beat, 0.12, 140, 0.35f, kick, 45});
        for (double s : {1.0, 3.0}) score.Add(Note{at + s * beat, 0.06, 190, 0.13f, snare});
        for (int i = 0; i < 4; ++i) score.Add(Note{at + (i + 0.5) * beat, 0.02, 1000, 0.045f, hat});
    }
    AddMelody(score, lead, WriteMelody(song, kBusyRhythms, dice), song.tonic, beat, 0.2f, dice);
    score.SetGain(0.85f);
    return score;
}

}  // namespace

// An index outside the table yields a null clip, which callers must expect. The same index passed
// to MakeIngameTrack picks the same song, and that is what keeps the two versions paired.
Engine::AudioClipPtr MakeMenuTrack(int index) {
    if (index < 0 || index >= kMusicPairs) return nullptr;
    return Engine::Synth::MakeClip(std::string(kMenuMusicNames[static_cast<std::size_t>(index)]),
                                   CalmTrack(kSongs[static_cast<std::size_t>(index)]),
                                   Engine::AudioClip::Storage::Streamed);
}

Engine::AudioClipPtr MakeIngameTrack(int index) {
    if (index < 0 || index >= kMusicPairs) return nullptr;
    return Engine::Synth::MakeClip(std::string(kIngameMusicNames[static_cast<std::size_t>(index)]),
                                   BusyTrack(kSongs[static_cast<std::size_t>(index)]),
                                   Engine::AudioClip::Storage::Streamed);
}

}  // namespace Lumora::Core
