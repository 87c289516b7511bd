#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/Easing.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace Lumora::Engine {

class Engine;

// Identifies a tween or a sequence; 0 is none. Ids are never reused within a run.
using TweenId = std::uint64_t;

// None plays once; Loop restarts from the start; PingPong runs alternately forth and back.
enum class LoopType { None = 0, Loop = 1, PingPong = 2 };

// Reads and writes a colour the engine does not know about (a UI widget's tint, say).
struct ColorProperty {
    std::function<Color()> get;
    std::function<void(const Color&)> set;
};

// The table form: components left unnamed keep their value. Defaults differ from the fluent form:
// easeOutExpo over one second. Every member has an initializer so designated initializers may skip any.
struct TweenParams {
    std::optional<float> x{}, y{}, z{};
    float time = 1;
    float delay = 0;
    EaseType easetype = Ease::OutExpo;
    LoopType looptype = LoopType::None;
    bool islocal = false;
    std::function<void()> oncomplete{};
    bool ignoretimescale = false;
    // Units per second; when set it replaces `time`, measured over the distance to travel.
    std::optional<float> speed{};
};

// A scheduled tween. It starts on its own; these calls tune it before or while it runs.
class Tween {
public:
    Tween() = default;
    explicit Tween(TweenId id) : id_(id) {}

    TweenId id() const { return id_; }

    Tween& SetEase(EaseType ease);
    Tween& SetDelay(float seconds);
    // `count` is the number of runs (each leg of a ping-pong is a run); -1 repeats forever.
    Tween& SetLoop(LoopType type, int count = -1);
    Tween& SetIgnoreTimeScale(bool ignore = true);
    // Replaces the duration: units per second over the distance to travel.
    Tween& SetSpeed(float unitsPerSecond);
    // Called once when the last run ends; never for a cancelled tween or a destroyed target.
    Tween& OnComplete(std::function<void()> call);
    // Called after every step with the eased progress.
    Tween& OnUpdate(std::function<void(float)> call);

    void Cancel() const;
    bool IsActive() const;

private:
    TweenId id_ = 0;
};

// Tweens, waits and calls played one after another. A step that ends inside a frame hands the rest
// of that frame's time to the next step, so a sequence keeps time at any frame rate.
// The sequence's time-scale setting rules its steps; a step whose target is destroyed ends it silently.
class Sequence {
public:
    explicit Sequence(TweenId id) : id_(id) {}

    TweenId id() const { return id_; }

    // Takes the tween over; from then on it runs as a step of this sequence.
    Sequence& Append(const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCall(std::function<void()> call);
    Sequence& SetIgnoreTimeScale(bool ignore = true);
    Sequence& OnComplete(std::function<void()> call);

    void Cancel() const;
    bool IsActive() const;

private:
    TweenId id_;
};

// A component with a tint, such as a SpriteRenderer.
template <class T>
concept Tinted = std::derived_from<T, Component> && requires(T& t) {
    { t.color } -> std::convertible_to<Color>;
};

// The tween system of the live engine. A tween of an object holds it by handle: when the object (or the
// tinted component) is destroyed, the tween ends silently. Tweens made during a frame start counting
// time on the next frame, as waits do; a tween that names no easing is linear.
namespace Tweens {

// Hooks the tween system into the engine; the first tween does this by itself.
void Install(Engine& engine);

Tween MoveTo(GameObject& object, Vec3 position, float duration);
Tween MoveLocalTo(GameObject& object, Vec3 localPosition, float duration);
// Puts the object at `position` now and tweens it back to where it was.
Tween MoveFrom(GameObject& object, Vec3 position, float duration);
Tween MoveLocalFrom(GameObject& object, Vec3 localPosition, float duration);
Tween ScaleTo(GameObject& object, Vec3 scale, float duration);
Tween ScaleFrom(GameObject& object, Vec3 scale, float duration);
// Degrees about the screen axis.
Tween RotateTo(GameObject& object, float degrees, float duration);
Tween RotateLocalTo(GameObject& object, float degrees, float duration);

// Table forms; `islocal` picks local coordinates for moves and rotations. Rotation uses `z`.
Tween MoveTo(GameObject& object, const TweenParams& params);
Tween MoveFrom(GameObject& object, const TweenParams& params);
Tween ScaleTo(GameObject& object, const TweenParams& params);
Tween ScaleFrom(GameObject& object, const TweenParams& params);
Tween RotateTo(GameObject& object, const TweenParams& params);

// Colours through a property; the tween ends when `owner` is destroyed.
Tween ColorTo(Component& owner, ColorProperty property, Color color, float duration);
Tween AlphaTo(Component& owner, ColorProperty property, float alpha, float duration);

template <Tinted T>
ColorProperty TintOf(T& component) {
    Ref<T> ref(component);
    return {[ref] { return Color(ref->color); }, [ref](const Color& c) { ref->color = c; }};
}
template <Tinted T>
Tween ColorTo(T& component, Color color, float duration) {
    return ColorTo(component, TintOf(component), color, duration);
}
template <Tinted T>
Tween AlphaTo(T& component, float alpha, float duration) {
    return AlphaTo(component, TintOf(component), alpha, duration);
}

// Plain values handed to `onUpdate` every step. With an owner, the tween ends with it and counts as a
// tween of its object.
Tween Value(float from, float to, float duration, std::function<void(float)> onUpdate);
Tween Value(Object& owner, float from, float to, float duration, std::function<void(float)> onUpdate);
Tween Value(Vec3 from, Vec3 to, float duration, std::function<void(Vec3)> onUpdate);
Tween Value(Object& owner, Vec3 from, Vec3 to, float duration, std::function<void(Vec3)> onUpdate);

Sequence NewSequence();

// Ends a tween or sequence without completing it. Cancelling a tween that runs in a sequence ends the
// sequence.
void Cancel(TweenId id);
// Ends every tween and sequence that still has a step on the object (or its components).
void Cancel(GameObject& object);
void CancelAll();
bool IsActive(TweenId id);
bool IsTweening(GameObject& object);
// Tweens and sequences running or waiting to start.
std::size_t ActiveCount();

}  // namespace Tweens

}  // namespace Lumora::Engine
