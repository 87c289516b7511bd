#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/AudioClip.h"

namespace Lumora::Game::Common {

// Plays a one-shot sound of the board by clip name, without looping.
void PlayBoardSound(std::string_view clipName);

// The board's clips are known to the sound manager while the board exists; registering also starts
// the in-game music.
void RegisterBoardSounds(const std::vector<Engine::AudioClipPtr>& clips);
void UnregisterBoardSounds(const std::vector<Engine::AudioClipPtr>& clips);

}  // namespace Lumora::Game::Common
