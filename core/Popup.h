#pragma once

#include "platform/engine/Animator.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ui/EventList.h"

namespace Lumora::Core {

class BaseScene;

// Base of every dialog. It finds its animator when created and fires `onOpen` on its first frame;
// subclasses add to those moments through OnCreated and OnOpened instead of Awake and Start.
class Popup : public Engine::Behaviour {
public:
    // How long a closing popup with an animator stays for its closing animation.
    static constexpr double kCloseAnimationTime = 0.5;

    Engine::Ref<BaseScene> parentScene;
    Engine::EventList<> onOpen;
    Engine::EventList<> onClose;
    Engine::Ref<Engine::Animator> animator;

    // The one way a popup leaves the screen. A popup already closing ignores further calls, so a
    // second tap cannot close the popup below it as well.
    void Close();
    bool isClosing() const { return closing_; }

protected:
    void Awake() final;
    void Start() final;

    // After the popup has found its animator.
    virtual void OnCreated() {}
    // On the first frame, after the `onOpen` listeners.
    virtual void OnOpened() {}
    // Removes the popup once its closing animation has played.
    virtual Engine::Routine DestroyPopup();

private:
    bool closing_ = false;
};

}  // namespace Lumora::Core
