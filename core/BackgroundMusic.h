#pragma once

#include <vector>

#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Behaviour.h"

namespace Lumora::Core {

// The one music player: a menu and an in-level set of tracks paired by index, switched with a fade
// out of whatever plays and a fade in of the other set's track of the same pair. One lives for the
// whole run; a later copy destroys itself.
class BackgroundMusic : public Engine::Behaviour {
public:
    static inline Engine::Ref<BackgroundMusic> instance;

    // Volume change per second of each fade.
    static constexpr float kFadeOutRate = 0.9f;
    static constexpr float kInGameFadeInRate = 0.95f;
    static constexpr float kMenuFadeInRate = 0.25f;

    Engine::Ref<Engine::AudioSource> audioSource;
    std::vector<Engine::AudioClipPtr> menuBgSound;
    std::vector<Engine::AudioClipPtr> IngameBgSound;
    int bgNum = 0;

    bool reduceMenuBgVol = false;
    bool increaseInGameBgVol = false;
    bool reduceInGameBgVol = false;
    bool increaseMenuBgVol = false;

    // Fades to the in-level track of the pair.
    void PlayIngameBg() { reduceMenuBgVol = true; }
    void Haa() { PlayIngameBg(); }
    // Fades to the menu track of the pair.
    void PlayMenuBg() { reduceInGameBgVol = true; }
    void StopAllBGM();
    void EnableAudioSource();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void SwitchTo(const std::vector<Engine::AudioClipPtr>& tracks);
    bool IsLive() const { return instance.get() == this && audioSource; }
};

}  // namespace Lumora::Core
