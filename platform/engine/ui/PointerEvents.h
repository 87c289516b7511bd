#pragma once

#include "platform/engine/Math.h"

namespace Lumora::Engine {

class GameObject;

// One pointer event; positions in screen pixels, origin top-left.
struct PointerEvent {
    Vec2 position;
    Vec2 pressPosition;
    Vec2 delta;      // since the previous event of this press
    int button = 0;  // 0 is the primary pointer
    GameObject* pressTarget = nullptr;
};

// Interfaces a component implements to receive pointer events from the event system. The event
// goes to the nearest object, from the hit graphic upwards, that has a component implementing it.
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEvent& event) = 0;
};

class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEvent& event) = 0;
};

// A press and release over the same handler, without a drag in between.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEvent& event) = 0;
};

// The mouse wheel turned over the handler; `notches` is positive away from the player.
class ScrollHandler {
public:
    virtual ~ScrollHandler() = default;
    virtual void OnScroll(const PointerEvent& event, float notches) = 0;
};

// A drag starts once the pointer moves past the event system's threshold while pressed.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(const PointerEvent& event) {}
    virtual void OnDrag(const PointerEvent& event) = 0;
    virtual void OnEndDrag(const PointerEvent& event) {}
};

}  // namespace Lumora::Engine
