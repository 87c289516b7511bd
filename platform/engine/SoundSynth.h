#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/AudioClip.h"

namespace Lumora::Engine::Synth {

// One sine component of a timbre: frequency ratio to the note and relative amplitude.
struct Partial {
    float ratio = 1;
    float amplitude = 1;
};

// How a note sounds: additive partials, an optional FM modulator, vibrato and a noise component,
// all under one attack / exponential decay / sustain / release envelope. A time constant of 0
// means that part does not decay.
struct Timbre {
    std::vector<Partial> partials{{1, 1}};
    float attack = 0.01f;       // seconds to full level
    float decay = 0.3f;         // time constant of the fall towards `sustain`
    float sustain = 0.0f;       // level held until the note's duration ends
    float release = 0.1f;       // seconds of linear fade after the duration
    float brightnessDecay = 0;  // extra decay rate per partial index: higher partials fade first
    float fmRatio = 0;          // modulator frequency / note frequency; 0 = no FM
    float fmIndex = 0;          // modulation depth in radians at the note's start
    float fmDecay = 1;          // time constant of the modulation depth
    float vibratoRate = 0;      // Hz
    float vibratoDepth = 0;     // fraction of the frequency
    float noise = 0;            // amplitude of the noise component
    float noiseDecay = 0.05f;   // its own time constant
    int noiseSmoothing = 1;     // box filter length in samples: larger is darker
};

struct Note {
    double start = 0;     // seconds
    double duration = 0;  // seconds until the release begins
    float frequency = 440;
    float gain = 1;
    int timbre = 0;     // index into the score's timbres
    float glideTo = 0;  // end frequency of an exponential glide over the duration; 0 = none
};

// A deterministic arrangement of notes. Rendering is a pure function of the frame range, so any
// stretch of a long track can be produced on demand, from any thread.
class Score {
public:
    explicit Score(double length = 0) : length_(length) {}

    int AddTimbre(Timbre timbre);
    void Add(const Note& note);
    // Clips that loop: tails ringing past the end are folded onto the start.
    void SetWrapTails(bool wrap) { wrapTails_ = wrap; }
    void SetLength(double length) { length_ = length; }
    void SetGain(float gain) { gain_ = gain; }

    double length() const { return length_; }
    // End of the last note's release.
    double TailEnd() const;
    std::size_t NoteCount() const { return notes_.size(); }

    // Adds nothing outside [0, length); `out` is overwritten.
    void Render(int sampleRate, std::int64_t firstFrame, std::span<float> out) const;

private:
    void RenderShifted(int sampleRate, std::int64_t firstFrame, std::span<float> out, double shift) const;
    void RenderNote(const Note& note, int sampleRate, std::int64_t firstFrame, std::span<float> out,
                    double shift) const;

    std::vector<Timbre> timbres_;
    std::vector<Note> notes_;  // by start time
    double length_;
    double longestNote_ = 0;
    float gain_ = 1;
    bool wrapTails_ = false;
};

// A small deterministic generator for composing: the same seed always writes the same piece,
// whatever the game's own random state.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9U) {}
    std::uint32_t Next();
    // In [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);
    float Range(float min, float max);
    bool Chance(float probability);

private:
    std::uint32_t state_;
};

// Equal temperament, A4 = MIDI 69 = 440 Hz.
float NoteFrequency(int midiNote);

// A clip that renders the score; its length is the score's.
AudioClipPtr MakeClip(std::string name, Score score, AudioClip::Storage storage);

}  // namespace Lumora::Engine::Synth
