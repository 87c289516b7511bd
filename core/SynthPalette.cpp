/*
 * Builds the timbre settings that sounds are synthesised from. Each function starts from a default
 * Timbre, sets the fields that shape its instrument and returns it by value, so a caller can
 * adjust its copy without altering the others. Fields not set here keep the Timbre type's
 * defaults. Partials are pairs of a frequency multiple and a level, with the fundamental at
 * multiple 1.
 */
#include "core/SynthPalette.h"

namespace Lumora::Core::Palette {

using Engine::Synth::Timbre;

Timbre SoftSine() {
    Timbre t;
    t.partials = {{1, 1}, {2, 0.15f}};
    t.attack = 0.003f;
    t.decay = 0.08f;
    t.release = 0.04f;
    return t;
}

Timbre Bell() {
    Timbre t;
    // Slightly inharmonic upper partials give the metallic shimmer.
    t.partials = {{1, 1}, {2.01f, 0.45f}, {3.0f, 0.2f}, {4.17f, 0.12f}};
    t.attack = 0.002f;
    t.decay = 0.45f;
    t.release = 0.15f;
    t.brightnessDecay = 3;
    return t;
}

Timbre Pluck() {
    Timbre t;
    t.partials = {{1, 1}, {2, 0.5f}, {3, 0.28f}, {4, 0.14f}};
    t.attack = 0.003f;
    t.decay = 0.22f;
    t.release = 0.08f;
    t.brightnessDecay = 6;
    return t;
}

Timbre Marimba() {
    Timbre t;
    // The one overtone sits just under four times the fundamental, close to the tuning of real
    // marimba bars, and the largest brightness decay of the palette goes with it.
    t.partials = {{1, 1}, {3.93f, 0.22f}};
    t.attack = 0.002f;
    t.decay = 0.28f;
    t.release = 0.06f;
    t.brightnessDecay = 10;
    return t;
}

Timbre ElectricPiano() {
    Timbre t;
    t.partials = {{1, 1}, {2, 0.18f}};
    t.attack = 0.004f;
    t.decay = 0.9f;
    t.sustain = 0.25f;
    t.release = 0.25f;
    // A modulator at the note's own frequency puts its sidebands on whole multiples of it, so the
    // tone stays harmonic.
    t.fmRatio = 1;
    t.fmIndex = 1.4f;
    t.fmDecay = 0.5f;
    return t;
}

Timbre Pad() {
    Timbre t;
    t.partials = {{1, 1}, {2, 0.28f}};
    // The longest attack and release of the palette, so chords swell in and overlap instead of
    // striking.
    t.attack = 0.45f;
    t.decay = 1.6f;
    t.sustain = 0.7f;
    t.release = 0.9f;
    t.vibratoRate = 0.35f;  // slow drift, a chorus-like width
    t.vibratoDepth = 0.0025f;
    return t;
}

Timbre Flute() {
    Timbre t;
    t.partials = {{1, 1}, {2, 0.32f}, {3, 0.1f}, {4, 0.04f}};
    t.attack = 0.07f;
    t.decay = 0.8f;
    t.sustain = 0.82f;
    t.release = 0.14f;
    // About fifteen times the pad's rate, heard as a player's vibrato and not as drift.
    t.vibratoRate = 5.2f;
    t.vibratoDepth = 0.005f;
    t.noise = 0.05f;  // breath
    t.noiseDecay = 0;
    t.noiseSmoothing = 5;
    return t;
}

Timbre Bass() {
    Timbre t;
    t.partials = {{1, 1}, {2, 0.42f}, {3, 0.14f}};
    t.attack = 0.006f;
    t.decay = 0.35f;
    t.sustain = 0.45f;
    t.release = 0.08f;
    t.brightnessDecay = 3;
    return t;
}

Timbre Square() {
    Timbre t;
    // Odd harmonics at about one over their number (1/3, 1/5, 1/7) are the start of a square
    // wave's series; stopping at the seventh keeps it softer than a full square.
    t.partials = {{1, 1}, {3, 0.33f}, {5, 0.2f}, {7, 0.14f}};
    t.attack = 0.004f;
    t.decay = 0.3f;
    t.sustain = 0.6f;
    t.release = 0.05f;
    return t;
}

Timbre Kick() {
    Timbre t;
    t.partials = {{1, 1}};
    t.attack = 0.001f;
    t.decay = 0.14f;
    t.release = 0.03f;
    return t;
}

Timbre Hat() {
    Timbre t;
    // With no partials there is no pitched part, and the noise alone makes the sound.
    t.partials = {};
    t.attack = 0.001f;
    t.decay = 0.035f;
    t.release = 0.01f;
    t.noise = 1;
    t.noiseDecay = 0;
    return t;
}

Timbre Snare() {
    Timbre t;
    // A half-level tone under the noise gives the drum some body, which the hat lacks.
    t.partials = {{1, 0.5f}};
    t.attack = 0.001f;
    t.decay = 0.09f;
    t.release = 0.03f;
    t.noise = 0.8f;
    t.noiseDecay = 0;
    t.noiseSmoothing = 2;
    return t;
}

Timbre Noise(int smoothing, float decay) {
    Timbre t;
    t.partials = {};
    t.attack = 0.002f;
    t.decay = decay;
    t.release = 0.05f;
    t.noise = 1;
    t.noiseDecay = 0;
    t.noiseSmoothing = smoothing;
    return t;
}

}  // namespace Lumora::Core::Palette
