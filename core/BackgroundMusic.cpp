/*
 * Runs the music as a set of fade flags: a request sets a reduce flag, and Update then lowers the
 * volume to 0, swaps the clip and sets the increase flag for the other set. Awake keeps a single
 * instance and finds its audio source; Start picks the track index once and fades the menu track
 * in from silence.
 */
#include "core/BackgroundMusic.h"

#include "core/SoundManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

namespace Lumora::Core {

void BackgroundMusic::Awake() {
    if (instance && instance.get() != this) {
        Engine::Destroy(gameObject());
        return;
    }
    instance = this;
    Engine::DontDestroyOnLoad(gameObject());
    audioSource = gameObject().GetComponent<Engine::AudioSource>();
}

void BackgroundMusic::Start() {
    if (!IsLive()) return;  // a duplicate waiting for its destruction
    if (!SoundManager::MusicEnabled()) audioSource->mute = true;
    bgNum = Engine::Random::Range(0, 3);
    audioSource->volume = 0;
    increaseMenuBgVol = true;
    SwitchTo(menuBgSound);
}

void BackgroundMusic::SwitchTo(const std::vector<Engine::AudioClipPtr>& tracks) {
    // An index outside this set leaves the source as it was: with two tracks and bgNum 2, no clip
    // is assigned and nothing is played.
    if (bgNum < 0 || bgNum >= static_cast<int>(tracks.size())) return;
    audioSource->clip = tracks[static_cast<std::size_t>(bgNum)];
    audioSource->Play();
}

void BackgroundMusic::Update() {
    if (!IsLive()) return;
    Engine::AudioSource& source = *audioSource;
    const float dt = Engine::Time::deltaTime();
    if (reduceMenuBgVol) {
        // At 0.9 a second, a fade from full volume takes about 1.1 seconds. The step scales with
        // the frame time, so the volume can pass 0 and is set back to it below.
        source.volume -= kFadeOutRate * dt;
        if (source.volume <= 0) {
            source.volume = 0;
            reduceMenuBgVol = false;
            source.Stop();
            SwitchTo(IngameBgSound);
            increaseInGameBgVol = true;
        }
    }
    // Tested after the menu fade-out, so the in-level track takes its first step up in the same
    // frame as the switch. The menu fade-in is tested before its own fade-out and starts a frame
    // later.
    if (increaseInGameBgVol) {
        source.volume += kInGameFadeInRate * dt;
        if (source.volume >= 1) {
            source.volume = 1;
            increaseInGameBgVol = false;
        }
    }
    if (increaseMenuBgVol) {
        source.volume += kMenuFadeInRate * dt;
        if (source.volume >= 1) {
            source.volume = 1;
            increaseMenuBgVol = false;
        }
    }
    if (reduceInGameBgVol) {
        source.volume -= kFadeOutRate * dt;
        if (source.volume <= 0) {
            source.volume = 0;
            reduceInGameBgVol = false;
            source.Stop();
            SwitchTo(menuBgSound);
            increaseMenuBgVol = true;
        }
    }
}

void BackgroundMusic::StopAllBGM() {
    // Dropping the fade-outs also cancels the track switch each would have ended in.
    reduceMenuBgVol = false;
    reduceInGameBgVol = false;
    if (audioSource) audioSource->SetEnabled(false);
}

void BackgroundMusic::EnableAudioSource() {
    if (audioSource) audioSource->SetEnabled(true);
}

}  // namespace Lumora::Core
