#pragma once

#include "platform/engine/Object.h"
#include "platform/engine/ui/EventList.h"
#include "platform/engine/ui/PointerEvents.h"
#include "platform/engine/ui/Selectable.h"

namespace Lumora::Engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between minValue and maxValue set by pressing or dragging along the slider's rectangle.
// It stretches `fillRect` from the start to the value and centres `handleRect` on it.
class Slider : public Selectable, public PointerDownHandler, public DragHandler {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    EventList<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float value, bool notify = true);
    float normalizedValue() const;
    void SetNormalizedValue(float normalized, bool notify = true);

    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;

protected:
    void OnEnable() override;

private:
    void SetFromPointer(Vec2 screen);
    void RefreshVisuals();

    float value_ = 0;
};

}  // namespace Lumora::Engine
