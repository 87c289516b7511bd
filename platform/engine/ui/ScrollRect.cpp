/*
 * Scrolls a content rectangle inside a viewport by drag, wheel and glide. The drag and wheel
 * handlers turn pointer input into a wanted anchored position, Overshoot works out the shift that
 * brings it back in bounds, and SetContentPosition applies it and raises onValueChanged.
 * LateUpdate springs or glides the content after release and measures its velocity during a drag.
 * That measurement compares the content with previousContent_, so jumps made by the wheel or by
 * code update that field too.
 */
#include "platform/engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UiLayout.h"

namespace Lumora::Engine {
namespace {

struct Bounds {
    Vec2 min, max;
    Vec2 size() const { return max - min; }
};

// The content's rectangle in the viewport's own space.
Bounds ContentInViewport(const RectTransform& viewport, const RectTransform& content) {
    ElementFrame viewFrame, contentFrame;
    // Zero bounds come back when either object has no canvas at or above it.
    if (!FrameOf(viewport.gameObject(), viewFrame) || !FrameOf(content.gameObject(), contentFrame)) return {};
    // Content points go out to the screen and back into the viewport's local space, which accounts
    // for scale and nesting between the two. Sorting the corners below keeps min under max when an
    // axis is mirrored.
    const Affine2D toView = viewFrame.toScreen.Inverse() * contentFrame.toScreen;
    const Rect r = contentFrame.LocalRect();
    const Vec2 a = toView.Apply(r.min());
    const Vec2 b = toView.Apply(r.max());
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

// Turns a distance past the edge into the smaller one shown, which grows ever more slowly and
// stays below viewSize. In a view of 500, pulling 100 past gives (1 - 1 / 1.11) * 500, about 49.5;
// pulling 1000 gives about 262.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    const float magnitude = (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize;
    return overStretching < 0 ? -magnitude : magnitude;
}

// A critically damped spring from `current` towards `target` that settles in about `smoothTime`.
float SpringTowards(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps a smoothTime of zero from dividing by zero below.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x) and stays between 0 and 1 for a positive step, so a long frame cannot
    // make the spring diverge.
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // Holds when the step has passed the target from either side; snapping there prevents a swing
    // back.
    if ((target - current > 0) == (result > target)) {
        result = target;
        velocity = 0;
    }
    return result;
}

float& Axis(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

}  // namespace

RectTransform* ScrollRect::ViewportRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return gameObject().GetComponent<RectTransform>();
}

Vec2 ScrollRect::Overshoot(Vec2 delta) const {
    const RectTransform* view = ViewportRect();
    const RectTransform* c = content.get();
    if (!view || !c || movementType == ScrollMovement::Unrestricted) return {};
    const Rect viewRect = view->rect();
    const Bounds viewBounds{viewRect.min(), viewRect.max()};
    Bounds contentBounds = ContentInViewport(*view, *c);
    Vec2 correction;
    for (int axis = 0; axis < 2; ++axis) {
        const bool enabled = axis == 0 ? horizontal : vertical;
        if (!enabled) continue;
        float lo = Axis(contentBounds.min, axis) + Axis(delta, axis);
        float hi = Axis(contentBounds.max, axis) + Axis(delta, axis);
        const float viewLo = axis == 0 ? viewBounds.min.x : viewBounds.min.y;
        const float viewHi = axis == 0 ? viewBounds.max.x : viewBounds.max.y;
        // Content smaller than the view rests against its start (top for vertical lists).
        const float extra = (viewHi - viewLo) - (hi - lo);
        // For a view spanning 0 to 500 and content at 100 to 400, extra is 200. Vertically lo
        // drops to -100, hi stays 400 and the correction is +100, which puts the content's top at
        // 500.
        if (extra > 0) {
            if (axis == 0)
                hi += extra;
            else
                lo -= extra;
        }
        // After the padding the span is at least as long as the view, so it cannot fall short at
        // both ends at once.
        if (lo > viewLo)
            Axis(correction, axis) = viewLo - lo;
        else if (hi < viewHi)
            Axis(correction, axis) = viewHi - hi;
    }
    return correction;
}

void ScrollRect::SetContentPosition(Vec2 position) {
    RectTransform* c = content.get();
    if (!c) return;
    // A locked axis keeps its present coordinate whatever the caller asked for.
    if (!horizontal) position.x = c->anchoredPosition().x;
    if (!vertical) position.y = c->anchoredPosition().y;
    // Listeners hear only of real moves, not of frames that leave the content in place.
    if (position == c->anchoredPosition()) return;
    c->SetAnchoredPosition(position);
    onValueChanged.Invoke(normalizedPosition());
}

Vec2 ScrollRect::normalizedPosition() const {
    const RectTransform* view = ViewportRect();
    const RectTransform* c = content.get();
    if (!view || !c) return {};
    const Rect viewRect = view->rect();
    const Bounds b = ContentInViewport(*view, *c);
    auto along = [](float viewLo, float viewSize, float contentLo, float contentSize) {
        // With a view of 500 from 0 and content of 1500 starting at -250, hidden is 1000 and the
        // result 0.25. Content that fits gives 0, which also avoids dividing by zero.
        const float hidden = contentSize - viewSize;
        if (hidden <= 0) return 0.0f;
        return (viewLo - contentLo) / hidden;
    };
    return {along(viewRect.x, viewRect.width, b.min.x, b.size().x),
            along(viewRect.y, viewRect.height, b.min.y, b.size().y)};
}

void ScrollRect::SetNormalizedPosition(Vec2 wanted) {
    const RectTransform* view = ViewportRect();
    RectTransform* c = content.get();
    if (!view || !c) return;
    const Rect viewRect = view->rect();
    const Bounds b = ContentInViewport(*view, *c);
    Vec2 position = c->anchoredPosition();
    const float hiddenX = b.size().x - viewRect.width;
    const float hiddenY = b.size().y - viewRect.height;
    // The wanted lower edge minus the present one is the shift to add. An axis with nothing hidden
    // stays where it is.
    if (hiddenX > 0) position.x += (viewRect.x - wanted.x * hiddenX) - b.min.x;
    if (hiddenY > 0) position.y += (viewRect.y - wanted.y * hiddenY) - b.min.y;
    SetContentPosition(position);
    // Without this, a jump during a drag would be measured as a burst of velocity.
    previousContent_ = c->anchoredPosition();
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) {
    SetNormalizedPosition({x, normalizedPosition().y});
}
void ScrollRect::SetVerticalNormalizedPosition(float y) {
    SetNormalizedPosition({normalizedPosition().x, y});
}

void ScrollRect::OnPointerDown(const PointerEvent& event) {
    // A press catches gliding content, even if no drag follows.
    if (event.button == 0) velocity_ = {};
}

void ScrollRect::OnBeginDrag(const PointerEvent& event) {
    const RectTransform* view = ViewportRect();
    if (event.button != 0 || !view || !content) return;
    dragging_ = true;
    velocity_ = {};
    // Measured from where the press began, so movement made before the drag was recognised still
    // counts.
    dragStartPointer_ = view->ScreenToLocalPoint(event.pressPosition);
    dragStartContent_ = content->anchoredPosition();
}

void ScrollRect::OnDrag(const PointerEvent& event) {
    const RectTransform* view = ViewportRect();
    if (!dragging_ || !view || !content) return;
    const Vec2 pointerDelta = view->ScreenToLocalPoint(event.position) - dragStartPointer_;
    // Worked out from the drag's start, not from the last frame, so the rubber-band reduction does
    // not compound.
    Vec2 position = dragStartContent_ + pointerDelta;
    const Vec2 offset = Overshoot(position - content->anchoredPosition());
    position = position + offset;
    if (movementType == ScrollMovement::Elastic) {
        const Rect viewRect = view->rect();
        // The offset has already put the content at the edge; subtracting the reduced stretch lets
        // it out again. Pulled 100 past the edge of a 500 view, it rests about 49.5 past.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, viewRect.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, viewRect.height);
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEvent& event) {
    dragging_ = false;
}

void ScrollRect::OnScroll(const PointerEvent& event, float notches) {
    RectTransform* c = content.get();
    if (!c || dragging_ || notches == 0) return;
    velocity_ = {};
    // Turning the wheel away shows what lies above: the content moves down (and left).
    const float step = notches * scrollSensitivity;
    // When both axes are enabled the wheel moves only the vertical one. One notch at a sensitivity
    // of 160 gives y = -160.
    Vec2 delta{vertical ? 0 : step, vertical ? -step : 0};
    // Elastic content also stops at the edge here, so the wheel never stretches it.
    if (movementType != ScrollMovement::Unrestricted) delta = delta + Overshoot(delta);
    SetContentPosition(c->anchoredPosition() + delta);
    previousContent_ = c->anchoredPosition();
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    const float dt = useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    // A zero step would divide by zero in the velocity measurement below.
    if (dt <= 0) return;
    const Vec2 offset = Overshoot();
    if (!dragging_ && (!(offset == Vec2{}) || !(velocity_ == Vec2{}))) {
        Vec2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& v = Axis(velocity_, axis);
            float& p = Axis(position, axis);
            const float off = axis == 0 ? offset.x : offset.y;
            // The glide's velocity carries into the spring, so content that coasts over the edge
            // slows and returns without a jolt.
            if (movementType == ScrollMovement::Elastic && off != 0) {
                p = SpringTowards(p, p + off, v, elasticity, dt);
                if (std::abs(v) < 1) v = 0;
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135
                // and 1/60 s, a velocity of 1000 becomes about 967. Speeds below 1 are cut to zero
                // so that the glide ends.
                v *= std::pow(decelerationRate, dt);
                if (std::abs(v) < 1) v = 0;
                p += v * dt;
            } else {
                v = 0;
            }
        }
        // The content has not moved yet, so Overshoot takes the planned step as its delta.
        if (movementType == ScrollMovement::Clamped)
            position = position + Overshoot(position - c->anchoredPosition());
        SetContentPosition(position);
    }
    if (dragging_ && inertia) {
        // Velocity is blended over several frames, with a weight of about 1/6 at 60 frames per
        // second and 1 from 0.1 s up. Holding the pointer still lets it fade, so a release after a
        // pause does not fling the content.
        const Vec2 moved = (c->anchoredPosition() - previousContent_) * (1 / dt);
        velocity_ = {Lerp(velocity_.x, moved.x, std::min(1.0f, dt * 10)),
                     Lerp(velocity_.y, moved.y, std::min(1.0f, dt * 10))};
    }
    // Stays last, so the next frame measures from the final position of this one.
    previousContent_ = c->anchoredPosition();
}

}  // namespace Lumora::Engine
