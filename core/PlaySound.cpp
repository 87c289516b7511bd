/*
 * Forwards each call to the shared sound manager; while there is no manager, the call does
 * nothing.
 */
#include "core/PlaySound.h"

#include "core/SoundManager.h"

namespace Lumora::Core {

void PlaySound::Play(std::string_view soundName) {
    if (SoundManager* manager = SoundManager::instance.get()) manager->PlaySound(soundName, false);
}

void PlaySound::PlayLooped(std::string_view soundName) {
    // The flag is the only difference from Play: true here, false there.
    if (SoundManager* manager = SoundManager::instance.get()) manager->PlaySound(soundName, true);
}

void PlaySound::Stop(std::string_view soundName) {
    if (SoundManager* manager = SoundManager::instance.get()) manager->StopSound(soundName);
}

}  // namespace Lumora::Core
