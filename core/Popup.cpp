/*
 * Takes a popup from waking to removal: Awake finds the animator, Start announces the opening, and
 * Close tells the listeners and the parent scene before the object goes.
 */
#include "core/Popup.h"

#include "core/BaseScene.h"
#include "platform/engine/Engine.h"

namespace Lumora::Core {

void Popup::Awake() {
    animator = gameObject().GetComponent<Engine::Animator>();
    OnCreated();
}

void Popup::Start() {
    onOpen.Invoke();
    OnOpened();
}

void Popup::Close() {
    if (closing_) return;
    // Set before the listeners run, so one that calls Close again returns at once.
    closing_ = true;
    onClose.Invoke();
    if (BaseScene* scene = parentScene.get()) scene->ClosePopup();
    Engine::Animator* anim = animator.get();
    if (anim && gameObject().activeInHierarchy()) {
        anim->Play("Close", 0);
        StartRoutine(DestroyPopup());
    } else {
        // A hidden popup has no closing animation to wait for.
        Engine::Destroy(gameObject());
    }
}

Engine::Routine Popup::DestroyPopup() {
    co_await Engine::Wait(kCloseAnimationTime);
    Engine::Destroy(gameObject());
}

}  // namespace Lumora::Core
