#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"

namespace Lumora::Game::UI {

// The menu's entrance: the title, its decoration and the main buttons spring up one after another
// from the scale the scene gives them, then the play button starts its idle animation.
class TitleAnimation : public Engine::Behaviour {
public:
    static constexpr float kStartDelay = 0.5f;
    static constexpr float kSpringTime = 0.5f;

    Engine::Ref<Engine::GameObject> titleName;
    Engine::Ref<Engine::GameObject> elementsObj;
    Engine::Ref<Engine::GameObject> guestBtn;
    Engine::Ref<Engine::GameObject> settingsBtn;
    Engine::Ref<Engine::GameObject> fbBtn;
    Engine::Ref<Engine::GameObject> musicBtn;
    Engine::Ref<Engine::GameObject> SoundBtn;
    Engine::Ref<Engine::GameObject> achievementBtn;
    Engine::Ref<Engine::GameObject> leaderboardBtn;

    // Achievements and leaderboards belong to the remote configuration service, which is not part of
    // this build; the buttons stay hidden until it is.
    void AchievementBtnCLicked() {}
    void LeaderboardBtnCLicked() {}

protected:
    void Start() override;

private:
    Engine::Routine Play();
};

}  // namespace Lumora::Game::UI
