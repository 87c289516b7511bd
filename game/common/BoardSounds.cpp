/*
 * Passes the board's sound requests to the shared sound and music objects, doing nothing for one
 * that does not exist.
 */
#include "game/common/BoardSounds.h"

#include "core/BackgroundMusic.h"
#include "core/SoundManager.h"

namespace Lumora::Game::Common {

void PlayBoardSound(std::string_view clipName) {
    if (Core::SoundManager* sounds = Core::SoundManager::instance.get()) sounds->PlaySound(clipName);
}

void RegisterBoardSounds(const std::vector<Engine::AudioClipPtr>& clips) {
    // The two objects are looked up separately, so the music starts even when there is no sound
    // manager.
    if (Core::SoundManager* sounds = Core::SoundManager::instance.get()) sounds->AddSounds(clips);
    if (Core::BackgroundMusic* music = Core::BackgroundMusic::instance.get()) music->PlayIngameBg();
}

void UnregisterBoardSounds(const std::vector<Engine::AudioClipPtr>& clips) {
    if (Core::SoundManager* sounds = Core::SoundManager::instance.get()) sounds->RemoveSounds(clips);
}

}  // namespace Lumora::Game::Common
