#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/EventList.h"
#include "platform/engine/ui/PointerEvents.h"

namespace Lumora::Engine {

class RectTransform;

enum class ScrollMovement { Unrestricted, Elastic, Clamped };

// Moves `content` inside `viewport` (its own rectangle when unset) by dragging. When released it
// glides on with its velocity, slowing by decelerationRate per second; Elastic content pulls back
// inside the bounds, Clamped content never leaves them.
//
// The mouse wheel moves the content by `scrollSensitivity` canvas units a notch, within the bounds.
class ScrollRect : public Behaviour, public PointerDownHandler, public DragHandler, public ScrollHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    ScrollMovement movementType = ScrollMovement::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;  // fraction of the velocity left after one second
    bool useUnscaledTime = true;      // keeps scrolling while the game is paused
    float scrollSensitivity = 160;    // canvas units per wheel notch
    EventList<Vec2> onValueChanged;

    // Canvas units per second.
    Vec2 velocity() const { return velocity_; }
    void SetVelocity(Vec2 velocity) { velocity_ = velocity; }
    bool isDragging() const { return dragging_; }
    void StopMovement() { velocity_ = {}; }

    // (0, 0) bottom-left, (1, 1) top-right of the scrollable range.
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x);
    void SetVerticalNormalizedPosition(float y);

    void OnPointerDown(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    void OnScroll(const PointerEvent& event, float notches) override;

protected:
    void LateUpdate() override;

private:
    RectTransform* ViewportRect() const;
    // How far the content lies outside the viewport (canvas units) if moved by `delta`.
    Vec2 Overshoot(Vec2 delta = {}) const;
    void SetContentPosition(Vec2 position);

    Vec2 velocity_;
    bool dragging_ = false;
    Vec2 dragStartPointer_;  // local point in the viewport
    Vec2 dragStartContent_;  // content anchored position at drag start
    Vec2 previousContent_;
};

}  // namespace Lumora::Engine
