#include "tutorials/HelpHandAnim.h"

namespace Lumora::Tutorials {

void HelpHandAnim::Start() {
    // The table form without an easing glides out fast and settles (easeOutExpo), like a finger's drag.
    Engine::Tweens::MoveTo(
        gameObject(),
        Engine::TweenParams{.x = xVal, .y = yVal, .time = speed, .looptype = looptype, .islocal = true});
}

void HelpHandAnim::OnDisable() {
    Engine::Tweens::Cancel(gameObject());
}

}  // namespace Lumora::Tutorials
