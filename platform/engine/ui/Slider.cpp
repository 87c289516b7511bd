/*
 * Keeps a number within limits and mirrors it in the anchors of a fill and a handle. Pointer input
 * becomes a fraction along the slider's rectangle, then passes through SetNormalizedValue to
 * SetValue, which clamps, stores, redraws and notifies, in that order.
 */
#include "platform/engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/RectTransform.h"

namespace Lumora::Engine {
namespace {

bool IsReversed(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}
bool IsVertical(SliderDirection d) {
    return d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom;
}

}  // namespace

void Slider::SetValue(float v, bool notify) {
    // Taking the min and max of the limits allows minValue to be the larger one, as std::clamp
    // needs ordered bounds.
    float clamped = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) clamped = std::round(clamped);
    if (clamped == value_) {
        // Redraws even when the value is unchanged, because the limits, direction or rectangles
        // may have changed; listeners are not called.
        RefreshVisuals();
        return;
    }
    value_ = clamped;
    RefreshVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero.
    if (maxValue == minValue) return 0;
    return (value_ - minValue) / (maxValue - minValue);
}

void Slider::SetNormalizedValue(float normalized, bool notify) {
    SetValue(Lerp(minValue, maxValue, std::clamp(normalized, 0.0f, 1.0f)), notify);
}

void Slider::OnPointerDown(const PointerEvent& event) {
    if (event.button == 0 && IsInteractable()) SetFromPointer(event.position);
}

void Slider::OnDrag(const PointerEvent& event) {
    if (event.button == 0 && IsInteractable()) SetFromPointer(event.position);
}

void Slider::OnEnable() {
    // Fits the stored value to the current limits and draws it without raising an event.
    SetValue(value_, false);
}

void Slider::SetFromPointer(Vec2 screen) {
    const RectTransform* rt = gameObject().GetComponent<RectTransform>();
    if (!rt) return;
    const Rect r = rt->rect();
    const Vec2 local = rt->ScreenToLocalPoint(screen);
    float t = IsVertical(direction) ? (r.height > 0 ? (local.y - r.y) / r.height : 0)
                                    : (r.width > 0 ? (local.x - r.x) / r.width : 0);
    t = std::clamp(t, 0.0f, 1.0f);
    // With RightToLeft, a press 50 units into a width of 200 gives t = 0.25, flipped to 0.75; on a
    // range of 0 to 10 that is 7.5.
    SetNormalizedValue(IsReversed(direction) ? 1 - t : t);
}

void Slider::RefreshVisuals() {
    const float t = normalizedValue();
    const int axis = IsVertical(direction) ? 1 : 0;
    auto set = [axis](Vec2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
    if (RectTransform* fill = fillRect.get()) {
        Vec2 lo = fill->anchorMin;
        Vec2 hi = fill->anchorMax;
        // A reversed fill grows from the far end: t = 0.25 spans anchors 0.75 to 1. The other axis
        // keeps its anchors.
        if (IsReversed(direction)) {
            set(lo, 1 - t);
            set(hi, 1);
        } else {
            set(lo, 0);
            set(hi, t);
        }
        fill->anchorMin = lo;
        fill->anchorMax = hi;
    }
    if (RectTransform* handle = handleRect.get()) {
        const float at = IsReversed(direction) ? 1 - t : t;
        Vec2 lo = handle->anchorMin;
        Vec2 hi = handle->anchorMax;
        set(lo, at);
        set(hi, at);
        handle->anchorMin = lo;
        handle->anchorMax = hi;
    }
}

}  // namespace Lumora::Engine
