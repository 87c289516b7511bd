#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/PointerEvents.h"

namespace Lumora::Engine {

class GameObject;
class Graphic;

// Routes the primary pointer to UI elements. It runs as an engine system before Update: it hits
// the pointer against canvases from the top down and, when a raycast target catches it, consumes
// the pointer so the world does not see the press. A press that began on the UI stays with the
// UI until release.
//
// It lives on a persistent object "EventSystem" that the first enabled canvas creates.
class EventSystem : public Component {
public:
    // Pointer travel (canvas reference units of the 1080-wide screen) before a press becomes a drag.
    float dragThreshold = 20;

    static EventSystem* current();
    static EventSystem& EnsureInstalled();

    // The topmost raycast target under a screen point, or null.
    Graphic* Raycast(Vec2 screen) const;
    // The object of the current press, if it landed on the UI.
    GameObject* pressedObject() const { return pressed_.get(); }
    bool isDragging() const { return dragging_; }

    // One frame of pointer routing; the installed engine system calls it.
    void Process();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int systemId_ = 0;
    Ref<GameObject> pressed_;
    Ref<GameObject> clickTarget_;
    Ref<GameObject> dragTarget_;
    bool pressOnUi_ = false;
    bool dragging_ = false;
    Vec2 pressPosition_;
    Vec2 lastPosition_;
};

}  // namespace Lumora::Engine
