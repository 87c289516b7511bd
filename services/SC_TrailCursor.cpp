/*
 * Draws a short ribbon of dots behind a held pointer. Awake builds a fixed pool of hidden dot
 * images. Each Update queues the pointer position with its time, drops points that are too old or
 * too many for the pool, and lays the pool over the rest, newest first.
 */
#include "services/SC_TrailCursor.h"

#include <algorithm>

#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/RectTransform.h"

namespace Lumora::Services {

void SC_TrailCursor::Awake() {
    Engine::RectTransform& rect = Engine::CreateUiObject(kTrailName, &gameObject());
    rect.StretchToParent();
    trail = &rect.gameObject();
    for (int i = 0; i < kDots; ++i) {
        Engine::RectTransform& dot = Engine::CreateUiObject("TrailDot", &rect.gameObject());
        auto& image = dot.gameObject().AddComponent<Engine::Image>();
        image.sprite = "UI/TrailDot";
        // The dots lie under the pointer, so they must not catch presses meant for what is below
        // them.
        image.raycastTarget = false;
        dot.gameObject().SetActive(false);
        dots_.emplace_back(image);
    }
}

void SC_TrailCursor::OnDisable() {
    points_.clear();
}

void SC_TrailCursor::Update() {
    Engine::GameObject* trailObject = trail.get();
    auto* space = trailObject ? trailObject->GetComponent<Engine::RectTransform>() : nullptr;
    if (!space) return;
    const Engine::InputFrame& input = Engine::Input::frame();
    // Unscaled time lets the trail fade at the same rate when game time is slowed or stopped.
    const double now = Engine::Time::unscaledTime();
    if (input.pointerHeld) points_.push_back({space->ScreenToLocalPoint(input.pointerPosition), now});
    while (!points_.empty() && now - points_.front().time > trailTime) points_.pop_front();
    while (points_.size() > dots_.size()) points_.pop_front();

    // The newest point is the head of the trail: widest and opaque.
    for (std::size_t i = 0; i < dots_.size(); ++i) {
        Engine::Image* dot = dots_[i].get();
        if (!dot) continue;
        if (i >= points_.size()) {
            dot->gameObject().SetActive(false);
            continue;
        }
        // The queue runs oldest to newest: with 5 points, dot 1 takes points_[3].
        const Point& point = points_[points_.size() - 1 - i];
        const float age =
            trailTime > 0 ? std::clamp(static_cast<float>((now - point.time) / trailTime), 0.0f, 1.0f) : 1;
        // With the default widths, at half its life a dot is 0.05 * 192 = 9.6 units wide.
        const float width = std::max(startWidth + (endWidth - startWidth) * age, 0.0f) * kUnitsPerWorldUnit;
        auto* rect = dot->gameObject().GetComponent<Engine::RectTransform>();
        rect->sizeDelta = {width, width};
        rect->SetAnchoredPosition(point.at);
        dot->color = {trailColor.r, trailColor.g, trailColor.b, trailColor.a * (1 - age)};
        dot->gameObject().SetActive(true);
    }
}

}  // namespace Lumora::Services
