#pragma once

#include "platform/engine/SoundSynth.h"

namespace Lumora::Core::Palette {

// The instruments the game's sounds are made of; shared so effects and music sound of one piece.
Engine::Synth::Timbre SoftSine();
Engine::Synth::Timbre Bell();
Engine::Synth::Timbre Pluck();
Engine::Synth::Timbre Marimba();
Engine::Synth::Timbre ElectricPiano();
Engine::Synth::Timbre Pad();
Engine::Synth::Timbre Flute();
Engine::Synth::Timbre Bass();
Engine::Synth::Timbre Square();
Engine::Synth::Timbre Kick();
Engine::Synth::Timbre Hat();
Engine::Synth::Timbre Snare();
// Noise only; `smoothing` darkens it, `decay` 0 holds it.
Engine::Synth::Timbre Noise(int smoothing, float decay);

}  // namespace Lumora::Core::Palette
