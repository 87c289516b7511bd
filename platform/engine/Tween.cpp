/*
 * Builds tween descriptions and hands them to the live engine's TweenSystem, which plays them. The
 * factory functions fill a TweenState with target, axes, timing and callbacks, then Schedule
 * stores it and wraps its id in a Tween. Tween and Sequence hold nothing but that id, so each
 * fluent call looks the state up again and does nothing when it is no longer found. A sequence is
 * filled by moving scheduled tweens into it or by adding wait and call steps.
 */
#include "platform/engine/Tween.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/TweenSystem.h"

namespace Lumora::Engine {
namespace {

// Bit n of a mask stands for component n of a TweenValue; components whose bit is clear are left
// alone by transform writes and by distance measurement.
constexpr std::uint8_t kOneAxis = 0b1;
constexpr std::uint8_t kXyz = 0b111;
constexpr std::uint8_t kRgba = 0b1111;

// Looked up on every call, so a handle acts on whichever engine is live now. Ids count up across
// all engines, so a handle kept from an earlier engine does not match a newer tween.
TweenSystem& System() {
    return TweenSystem::For(Engine::Get());
}

TweenValue ValueOf(Vec3 v) {
    return {v.x, v.y, v.z, 0};
}

// The start value is left unknown here; it is read when the tween first runs past its delay.
// Rotations keep their degrees in component 0, hence the one-axis mask.
TweenState OfObject(GameObject& object, TweenProperty property, TweenValue target, float duration) {
    TweenState state;
    state.property = property;
    state.object = object;
    state.owner = object;
    state.to = target;
    state.axes =
        property == TweenProperty::Rotation || property == TweenProperty::LocalRotation ? kOneAxis : kXyz;
    state.duration = duration;
    return state;
}

// A "from" tween: the given values become the start, the present ones the end, and the object jumps
// to the start at once so a delay does not show it at the end first.
void TurnIntoFrom(TweenState& state) {
    const TweenValue present = ReadValue(state);
    state.from = present;
    // Axes outside the mask keep the present value as both start and end. If x is 2 and the given
    // x is 8, the start becomes 8 and the end 2, while an unnamed y stays as it is.
    for (int axis = 0; axis < 4; ++axis) {
        if ((state.axes >> axis) & 1) state.from[axis] = state.to[axis];
    }
    state.to = present;
    // Without this flag the first step would read the start from the object again, and anything
    // that moved it during the delay would change the tween.
    state.fromKnown = true;
    WriteValue(state, state.from);
}

Tween Schedule(TweenState state, bool ignoreTimeScale = false) {
    return Tween(System().Add(std::move(state), ignoreTimeScale));
}

Tween TransformTween(GameObject& object, TweenProperty property, Vec3 target, float duration, bool from) {
    TweenState state = OfObject(object, property, ValueOf(target), duration);
    if (from) TurnIntoFrom(state);
    return Schedule(std::move(state));
}

// Builds the table form. The mask comes from the fields that were named: x and z without y give
// 0b101, so y can still be driven by something else while the tween runs.
Tween FromParams(GameObject& object, TweenProperty property, const TweenParams& params, bool from) {
    const bool rotation = property == TweenProperty::Rotation || property == TweenProperty::LocalRotation;
    TweenValue target{};
    std::uint8_t axes = 0;
    if (rotation) {
        // The angle moves from z to component 0, where rotation reads and writes look for it.
        // Without z the mask is empty and the object is not turned.
        target[0] = params.z.value_or(0);
        axes = params.z ? kOneAxis : 0;
    } else {
        const std::optional<float> named[] = {params.x, params.y, params.z};
        for (int axis = 0; axis < 3; ++axis) {
            target[axis] = named[axis].value_or(0);
            if (named[axis]) axes |= static_cast<std::uint8_t>(1 << axis);
        }
    }
    TweenState state = OfObject(object, property, target, params.time);
    state.axes = axes;
    state.ease = params.easetype.value;
    state.delay = std::max(0.0f, params.delay);
    state.loop = params.looptype;
    // The table form has no run count: any loop type repeats until it is cancelled or its owner is
    // destroyed.
    state.runs = params.looptype == LoopType::None ? 1 : -1;
    // Zero means no speed was given, and `time` stays in force.
    state.speed = params.speed.value_or(0);
    state.onComplete = params.oncomplete;
    // This must follow the mask assignment, since it swaps and writes just the axes the mask
    // names.
    if (from) TurnIntoFrom(state);
    return Schedule(std::move(state), params.ignoretimescale);
}

TweenProperty MoveProperty(const TweenParams& params) {
    return params.islocal ? TweenProperty::LocalPosition : TweenProperty::Position;
}

// The component is the owner, so the tween ends when that component is destroyed even if its
// object lives on. The object is recorded too, so that cancelling by object finds the tween.
TweenState OfColor(Component& owner, ColorProperty property, TweenProperty kind, TweenValue target,
                   float duration) {
    TweenState state;
    state.property = kind;
    state.object = owner.gameObject();
    state.owner = owner;
    state.color = std::move(property);
    state.to = target;
    state.axes = kind == TweenProperty::Alpha ? kOneAxis : kRgba;
    state.duration = duration;
    return state;
}

// Both ends are given by the caller, so nothing is read when the tween starts. Without an owner no
// destruction ends the tween, and the callback must not outlive what it captures.
TweenState OfValue(Object* owner, TweenValue from, TweenValue to, float duration) {
    TweenState state;
    state.from = from;
    state.to = to;
    state.fromKnown = true;
    state.duration = duration;
    if (owner) {
        state.owner = owner;
        // An owner that is neither an object nor a component still ends the tween when destroyed,
        // but lookups by object do not find it.
        if (auto* object = dynamic_cast<GameObject*>(owner)) {
            state.object = object;
        } else if (auto* component = dynamic_cast<Component*>(owner)) {
            state.object = component->gameObject();
        }
    }
    return state;
}

Tween FloatValue(Object* owner, float from, float to, float duration, std::function<void(float)> onUpdate) {
    TweenState state = OfValue(owner, {from, 0, 0, 0}, {to, 0, 0, 0}, duration);
    state.property = TweenProperty::Float;
    state.axes = kOneAxis;
    state.setFloat = std::move(onUpdate);
    return Schedule(std::move(state));
}

Tween VectorValue(Object* owner, Vec3 from, Vec3 to, float duration, std::function<void(Vec3)> onUpdate) {
    TweenState state = OfValue(owner, ValueOf(from), ValueOf(to), duration);
    state.property = TweenProperty::Vector;
    state.axes = kXyz;
    state.setVector = std::move(onUpdate);
    return Schedule(std::move(state));
}

}  // namespace

// ----- Tween -----

Tween& Tween::SetEase(EaseType ease) {
    if (TweenState* state = System().FindTween(id_)) state->ease = ease.value;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenState* state = System().FindTween(id_)) state->delay = std::max(0.0f, seconds);
    return *this;
}

// A count of 0 or a type of None means one run, and any negative count means forever. PingPong
// with a count of 2 goes forth and back once and ends at the start value.
Tween& Tween::SetLoop(LoopType type, int count) {
    if (TweenState* state = System().FindTween(id_)) {
        state->loop = type;
        state->runs = type == LoopType::None || count == 0 ? 1 : std::max(count, -1);
    }
    return *this;
}

// The clock belongs to the track, not the tween's state. Once the tween is a step of a sequence
// this call changes nothing, as the sequence's own setting decides.
Tween& Tween::SetIgnoreTimeScale(bool ignore) {
    System().SetIgnoreTimeScale(id_, ignore);
    return *this;
}

// Zero or less leaves the duration in charge. The speed is turned into a duration when the tween
// first runs past its delay.
Tween& Tween::SetSpeed(float unitsPerSecond) {
    if (TweenState* state = System().FindTween(id_)) state->speed = std::max(0.0f, unitsPerSecond);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> call) {
    if (TweenState* state = System().FindTween(id_)) state->onComplete = std::move(call);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void(float)> call) {
    if (TweenState* state = System().FindTween(id_)) state->onUpdate = std::move(call);
    return *this;
}

void Tween::Cancel() const {
    System().Cancel(id_);
}
bool Tween::IsActive() const {
    return System().IsActive(id_);
}

// ----- Sequence -----

Sequence& Sequence::Append(const Tween& tween) {
    System().Adopt(id_, tween.id());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    TweenState step;
    step.property = TweenProperty::Interval;
    step.duration = std::max(0.0f, seconds);
    System().AppendStep(id_, std::move(step));
    return *this;
}

// The call is stored as the step's completion callback, which runs when the sequence reaches and
// finishes this step.
Sequence& Sequence::AppendCall(std::function<void()> call) {
    TweenState step;
    step.property = TweenProperty::Call;
    step.onComplete = std::move(call);
    System().AppendStep(id_, std::move(step));
    return *this;
}

Sequence& Sequence::SetIgnoreTimeScale(bool ignore) {
    System().SetIgnoreTimeScale(id_, ignore);
    return *this;
}

// Stored on the sequence itself, apart from the completion callbacks of its steps, and run after
// the last of them.
Sequence& Sequence::OnComplete(std::function<void()> call) {
    System().SetOnComplete(id_, std::move(call));
    return *this;
}

void Sequence::Cancel() const {
    System().Cancel(id_);
}
bool Sequence::IsActive() const {
    return System().IsActive(id_);
}

// ----- Tweens -----

namespace Tweens {

void Install(Engine& engine) {
    TweenSystem::For(engine);
}

Tween MoveTo(GameObject& object, Vec3 position, float duration) {
    return TransformTween(object, TweenProperty::Position, position, duration, false);
}
Tween MoveLocalTo(GameObject& object, Vec3 localPosition, float duration) {
    return TransformTween(object, TweenProperty::LocalPosition, localPosition, duration, false);
}
// The object is moved during this call, not on the next frame.
Tween MoveFrom(GameObject& object, Vec3 position, float duration) {
    return TransformTween(object, TweenProperty::Position, position, duration, true);
}
Tween MoveLocalFrom(GameObject& object, Vec3 localPosition, float duration) {
    return TransformTween(object, TweenProperty::LocalPosition, localPosition, duration, true);
}
Tween ScaleTo(GameObject& object, Vec3 scale, float duration) {
    return TransformTween(object, TweenProperty::Scale, scale, duration, false);
}
Tween ScaleFrom(GameObject& object, Vec3 scale, float duration) {
    return TransformTween(object, TweenProperty::Scale, scale, duration, true);
}
// The angle goes in the first component because rotation tweens use just that one.
Tween RotateTo(GameObject& object, float degrees, float duration) {
    return TransformTween(object, TweenProperty::Rotation, {degrees, 0, 0}, duration, false);
}
Tween RotateLocalTo(GameObject& object, float degrees, float duration) {
    return TransformTween(object, TweenProperty::LocalRotation, {degrees, 0, 0}, duration, false);
}

Tween MoveTo(GameObject& object, const TweenParams& params) {
    return FromParams(object, MoveProperty(params), params, false);
}
Tween MoveFrom(GameObject& object, const TweenParams& params) {
    return FromParams(object, MoveProperty(params), params, true);
}
Tween ScaleTo(GameObject& object, const TweenParams& params) {
    return FromParams(object, TweenProperty::Scale, params, false);
}
Tween ScaleFrom(GameObject& object, const TweenParams& params) {
    return FromParams(object, TweenProperty::Scale, params, true);
}
Tween RotateTo(GameObject& object, const TweenParams& params) {
    const TweenProperty property = params.islocal ? TweenProperty::LocalRotation : TweenProperty::Rotation;
    return FromParams(object, property, params, false);
}

Tween ColorTo(Component& owner, ColorProperty property, Color color, float duration) {
    return Schedule(OfColor(owner, std::move(property), TweenProperty::Color,
                            {color.r, color.g, color.b, color.a}, duration));
}
// Each write reads the colour again and replaces its alpha alone, so changes made to red, green or
// blue meanwhile are kept.
Tween AlphaTo(Component& owner, ColorProperty property, float alpha, float duration) {
    return Schedule(OfColor(owner, std::move(property), TweenProperty::Alpha, {alpha, 0, 0, 0}, duration));
}

Tween Value(float from, float to, float duration, std::function<void(float)> onUpdate) {
    return FloatValue(nullptr, from, to, duration, std::move(onUpdate));
}
Tween Value(Object& owner, float from, float to, float duration, std::function<void(float)> onUpdate) {
    return FloatValue(&owner, from, to, duration, std::move(onUpdate));
}
Tween Value(Vec3 from, Vec3 to, float duration, std::function<void(Vec3)> onUpdate) {
    return VectorValue(nullptr, from, to, duration, std::move(onUpdate));
}
Tween Value(Object& owner, Vec3 from, Vec3 to, float duration, std::function<void(Vec3)> onUpdate) {
    return VectorValue(&owner, from, to, duration, std::move(onUpdate));
}

// Steps should be added before the next frame runs it: a sequence with no steps completes on its
// first run, and later appends are then ignored.
Sequence NewSequence() {
    return Sequence(System().AddSequence());
}

void Cancel(TweenId id) {
    System().Cancel(id);
}
void Cancel(GameObject& object) {
    System().Cancel(object);
}
void CancelAll() {
    System().CancelAll();
}
bool IsActive(TweenId id) {
    return System().IsActive(id);
}
bool IsTweening(GameObject& object) {
    return System().IsTweening(object);
}
std::size_t ActiveCount() {
    return System().ActiveCount();
}

}  // namespace Tweens

}  // namespace Lumora::Engine
