/*
 * Runs the entrance as one routine: a wait, four scale tweens started in the same pass and
 * staggered by their own delays, then a second wait before the button's Animator is enabled.
 */
#include "game/ui/TitleAnimation.h"

#include "platform/engine/Animator.h"
#include "platform/engine/Tween.h"

namespace Lumora::Game::UI {

void TitleAnimation::Start() {
    StartRoutine(Play());
}

Engine::Routine TitleAnimation::Play() {
    co_await Engine::Wait(kStartDelay);
    struct Step {
        Engine::Ref<Engine::GameObject>& object;
        float scale;
        float delay;
    };
    for (const Step& step : {Step{titleName, 1.0f, 0}, Step{elementsObj, 1.1f, 0.35f},
                             Step{guestBtn, 1.0f, 0.9f}, Step{settingsBtn, 1.0f, 1.2f}}) {
        if (Engine::GameObject* object = step.object.get()) {
            Engine::Tweens::ScaleTo(*object, {step.scale, step.scale, 1}, kSpringTime)
                .SetEase("spring")
                .SetDelay(step.delay);
        }
    }
    // The last spring ends 1.2 + 0.5 = 1.7 s after the pass, inside this wait.
    co_await Engine::Wait(2.0);
    if (Engine::GameObject* button = guestBtn.get()) {
        if (auto* animator = button->GetComponent<Engine::Animator>()) animator->SetEnabled(true);
    }
}

}  // namespace Lumora::Game::UI
