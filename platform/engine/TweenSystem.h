#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/Easing.h"
#include "platform/engine/Tween.h"

namespace Lumora::Engine {

class Engine;

enum class TweenProperty : std::uint8_t {
    Position,
    LocalPosition,
    Scale,
    Rotation,
    LocalRotation,
    Color,
    Alpha,
    Float,
    Vector,
    Interval,  // a step that only takes time
    Call,      // a step that takes no time and runs its completion call
};

using TweenValue = std::array<float, 4>;

// One animated step: what it drives, between which values, and its timing.
struct TweenState {
    TweenId id = 0;
    TweenProperty property = TweenProperty::Interval;
    Ref<GameObject> object;  // the object it animates or belongs to; null for free values
    Ref<Object> owner;       // while set, must stay alive
    TweenValue from{};
    TweenValue to{};
    std::uint8_t axes = 0b1111;  // components written; a table tween leaves unnamed ones alone
    bool fromKnown = false;      // otherwise the start is read when the tween begins
    Ease ease = Ease::Linear;
    LoopType loop = LoopType::None;
    int runs = 1;  // -1: forever
    double duration = 0;
    double delay = 0;
    float speed = 0;  // > 0: the duration follows from the distance when the tween begins
    double elapsed = 0;
    bool begun = false;
    ColorProperty color;
    std::function<void(float)> setFloat;
    std::function<void(Vec3)> setVector;
    std::function<void(float)> onUpdate;
    std::function<void()> onComplete;
};

TweenValue ReadValue(const TweenState& state);
void WriteValue(const TweenState& state, const TweenValue& value);

// Runs the tweens and sequences of one engine, as a system after the routines of each frame.
class TweenSystem {
public:
    // The system of `engine`, hooked in on first use.
    static TweenSystem& For(Engine& engine);
    static TweenId NextId();

    // Schedules a tween as its own track.
    TweenId Add(TweenState state, bool ignoreTimeScale = false);
    TweenId AddSequence();
    void AppendStep(TweenId sequence, TweenState step);
    // Moves a scheduled tween into a sequence as its next step.
    bool Adopt(TweenId sequence, TweenId tween);

    TweenState* FindTween(TweenId id);
    void SetIgnoreTimeScale(TweenId track, bool ignore);
    void SetOnComplete(TweenId track, std::function<void()> call);

    void Cancel(TweenId id);
    void Cancel(const GameObject& object);
    void CancelAll();
    bool IsActive(TweenId id) const;
    bool IsTweening(const GameObject& object) const;
    std::size_t ActiveCount() const;

    void Tick(double deltaTime, double unscaledDeltaTime);
    // Unscaled seconds until some tween begins or ends (loops without end never do).
    double TimeUntilNextEvent(double timeScale) const;

private:
    struct Track {
        TweenId id = 0;
        std::vector<TweenState> steps;
        std::size_t current = 0;
        bool sequence = false;
        bool ignoreTimeScale = false;
        bool done = false;
        std::uint64_t createdFrame = 0;
        std::function<void()> onComplete;
    };

    Track& NewTrack(TweenId id);
    Track* FindTrack(TweenId id);
    const Track* FindTrack(TweenId id) const;
    static bool Touches(const Track& track, const GameObject& object);
    void Run(Track& track, double deltaTime);

    std::vector<Track> tracks_;
    std::vector<Track> pending_;  // made while ticking; joins at the end of the tick
    bool ticking_ = false;
};

}  // namespace Lumora::Engine
