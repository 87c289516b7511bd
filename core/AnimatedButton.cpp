/*
 * Turns an accepted click into an animator trigger and two delayed calls, one running the
 * listeners and one lifting the block.
 */
#include "core/AnimatedButton.h"

#include "platform/engine/GameObject.h"

namespace Lumora::Core {

void AnimatedButton::Start() {
    animator = gameObject().GetComponent<Engine::Animator>();
}

void AnimatedButton::OnPointerClick(const Engine::PointerEvent& event) {
    if (event.button != 0) return;
    if (!IsInteractable() || blockInput) return;
    blockInput = true;
    if (gameObject().activeInHierarchy()) {
        if (Engine::Animator* anim = animator.get()) anim->SetTrigger("Pressed");
        Invoke(
            "Click", [this] { onClick.Invoke(); }, kClickDelay);
    }
    // Scheduled whether or not the object is active, because blockInput is already set by now.
    Invoke(
        "Unblock", [this] { blockInput = false; }, kBlockTime);
}

}  // namespace Lumora::Core
