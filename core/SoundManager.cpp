/*
 * Plays effects on players borrowed from an object pool and keeps the sound and music switches in
 * the store. A name is resolved through nameToSound, a player is taken, its source is started, and
 * a delayed call gives the player back. Awake must have found the pool and Start must have
 * registered the scene's clips before a play by name can succeed. The sound switch is read at each
 * play, while the music switch also acts at once on the music source's mute flag.
 */
#include "core/SoundManager.h"

#include <algorithm>

#include "core/AudioSettings.h"
#include "core/BackgroundMusic.h"
#include "core/SoundFx.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Store.h"

namespace Lumora::Core {

using Engine::AudioClipPtr;
using Engine::Store;

// Both switches are on at first start; until the game manager writes them, absent reads as on.
bool SoundManager::SoundEnabled() {
    return Store::GetInt(kSoundEnabledKey, 1) == 1;
}
bool SoundManager::MusicEnabled() {
    return Store::GetInt(kMusicEnabledKey, 1) == 1;
}

void SoundManager::Awake() {
    // The first manager to wake keeps the role; a later one leaves before it touches the shared
    // reference or sets up a pool.
    if (instance && instance.get() != this) {
        Engine::Destroy(gameObject());
        return;
    }
    instance = this;
    Engine::DontDestroyOnLoad(gameObject());
    soundPool = gameObject().GetComponent<ObjectPool>();
    if (soundPool) soundPool->Initialize();
}

void SoundManager::Start() {
    if (instance.get() != this) return;  // a duplicate waiting for its destruction
    for (const AudioClipPtr& clip : sounds) Register(clip);
    if (Engine::GameObject* music = Engine::Find("BackgroundMusic"))
        bgMusic = music->GetComponent<BackgroundMusic>();
}

void SoundManager::Register(const AudioClipPtr& clip) {
    if (!clip) return;
    // emplace leaves an existing entry alone, so on a duplicate name the first clip stays and the
    // second is only reported.
    if (!nameToSound.emplace(clip->name(), clip).second) {
        Engine::Log::Error("Sound '" + clip->name() + "' is registered twice");
    }
}

void SoundManager::PlaySound(std::string_view soundName, bool loop) {
    // The map's transparent comparator lets the view be searched for without building a string.
    auto it = nameToSound.find(soundName);
    // The name is checked before the sound switch, so an unknown name is logged even while sound
    // is off.
    if (it == nameToSound.end()) {
        Engine::Log::Error("No sound named '" + std::string(soundName) + "'");
        return;
    }
    PlaySound(it->second, loop);
}

void SoundManager::PlaySound(const AudioClipPtr& clip, bool loop) {
    if (!SoundEnabled() || !clip || !soundPool) return;
    Engine::GameObject* player = soundPool->GetObject();
    auto* fx = player ? player->GetComponent<SoundFx>() : nullptr;
    if (!fx || !fx->audioSource) return;
    Engine::AudioSource& source = *fx->audioSource;
    source.clip = clip;
    source.loop = loop;
    source.Play();
    // Looped effects too end one play after they start.
    const unsigned serial = fx->NextPlay();
    Engine::Ref<SoundFx> played(fx);
    // References are captured instead of raw pointers, so the callback can notice that the player
    // or pool is gone.
    Engine::Ref<ObjectPool> pool = soundPool;
    Invoke(
        "ReturnToPool",
        [played, serial, pool] {
            // If play 4 was stopped early and the player was taken again as play 5, the return
            // left over from play 4 sees 5 and leaves the new sound running.
            if (!played || !pool || played->playSerial() != serial) return;
            pool->ReturnObject(played->gameObject());
        },
        clip->length() + 0.1);
}

void SoundManager::StopSound(std::string_view soundName) {
    auto it = nameToSound.find(soundName);
    if (it == nameToSound.end() || !soundPool) return;
    for (const auto& ref : soundPool->poolList) {
        Engine::GameObject* player = ref.get();
        // Idle players are skipped, as they may still hold the clip of their last play.
        if (!player || !player->activeSelf()) continue;
        auto* fx = player->GetComponent<SoundFx>();
        if (!fx || !fx->audioSource || fx->audioSource->clip != it->second) continue;
        fx->audioSource->Stop();
        soundPool->ReturnObject(*player);
    }
}

void SoundManager::AddSounds(const std::vector<AudioClipPtr>& clips) {
    for (const AudioClipPtr& clip : clips) Register(clip);
}

void SoundManager::RemoveSounds(const std::vector<AudioClipPtr>& clips) {
    for (const AudioClipPtr& clip : clips) {
        // Removal goes by name, so a clip that was never registered changes nothing unless its
        // name matches an entry.
        if (clip) nameToSound.erase(clip->name());
    }
}

void SoundManager::SetSoundEnabled(bool on) {
    // Only later plays are affected; effects already sounding run to their end.
    Store::SetInt(kSoundEnabledKey, on ? 1 : 0);
}

void SoundManager::SetMusicEnabled(bool on) {
    Store::SetInt(kMusicEnabledKey, on ? 1 : 0);
    MuteMusic(!on);
}

void SoundManager::ToggleSound() {
    Store::SetInt(kSoundEnabledKey, SoundEnabled() ? 0 : 1);
}

void SoundManager::ToggleMusic() {
    const bool on = !MusicEnabled();
    Store::SetInt(kMusicEnabledKey, on ? 1 : 0);
    MuteMusic(!on);
}

void SoundManager::MuteMusic(bool mute) {
    // The object found in Start comes first; the shared instance covers music that was not found
    // then.
    BackgroundMusic* music = bgMusic ? bgMusic.get() : BackgroundMusic::instance.get();
    if (music && music->audioSource) music->audioSource->mute = mute;
}

}  // namespace Lumora::Core
