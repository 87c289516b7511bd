#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/ObjectPool.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/Behaviour.h"

namespace Lumora::Core {

class BackgroundMusic;

// Plays sound effects by clip name on pooled one-shot players, and holds the sound and music
// switches. One lives for the whole run; a later copy destroys itself.
class SoundManager : public Engine::Behaviour {
public:
    static inline Engine::Ref<SoundManager> instance;

    // Clips set on the scene object; registered under their names when the manager starts.
    std::vector<Engine::AudioClipPtr> sounds;
    Engine::Ref<ObjectPool> soundPool;
    std::map<std::string, Engine::AudioClipPtr, std::less<>> nameToSound;
    Engine::Ref<BackgroundMusic> bgMusic;

    void PlaySound(std::string_view soundName, bool loop = false);
    void PlaySound(const Engine::AudioClipPtr& clip, bool loop = false);
    // Stops every active player of the named clip and returns it to the pool.
    void StopSound(std::string_view soundName);

    void AddSounds(const std::vector<Engine::AudioClipPtr>& clips);
    void RemoveSounds(const std::vector<Engine::AudioClipPtr>& clips);

    void SetSoundEnabled(bool on);
    void SetMusicEnabled(bool on);
    void ToggleSound();
    void ToggleMusic();
    void StopMenuBgSound() {}

    static bool SoundEnabled();
    static bool MusicEnabled();

protected:
    void Awake() override;
    void Start() override;

private:
    void Register(const Engine::AudioClipPtr& clip);
    void MuteMusic(bool mute);
};

}  // namespace Lumora::Core
