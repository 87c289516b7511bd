/*
 * Stores the running tweens and advances them once per frame. Each track holds one tween or a
 * sequence of steps with an index to the current one; Tick picks the track's clock, Run plays its
 * steps and Advance moves a single step through delay, start, progress and end. Values reach
 * objects through ReadValue and WriteValue. Tracks are ended by setting a flag and removed only
 * after the loop, while tracks made during the loop wait in a second list, so callbacks can freely
 * start and cancel tweens.
 */
#include "platform/engine/TweenSystem.h"

#include <limits>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace Lumora::Engine {
namespace {

// Sums of frame times drift by float noise; a step counts as done within this margin, as waits do.
constexpr double kTimeEpsilon = 1e-6;

constexpr std::uint8_t kXyz = 0b111;

// Each engine owns its tween system through its system list; this only finds it again.
struct Installed {
    Engine* engine;
    std::weak_ptr<TweenSystem> system;
};

std::vector<Installed>& Registry() {
    static std::vector<Installed> registry;
    return registry;
}

bool Written(const TweenState& state, int axis) {
    return (state.axes >> axis) & 1;
}

// Fills the axes outside the mask from the current value, so they are written back unchanged.
Vec3 Merge(const TweenState& state, Vec3 current, const TweenValue& value) {
    if ((state.axes & kXyz) == kXyz) return {value[0], value[1], value[2]};
    return {Written(state, 0) ? value[0] : current.x, Written(state, 1) ? value[1] : current.y,
            Written(state, 2) ? value[2] : current.z};
}

// Straight-line distance over the masked components. From (0, 0) to (3, 4) it is 5, so a speed of
// 10 gives half a second.
double Distance(const TweenState& state) {
    double sum = 0;
    for (int axis = 0; axis < 4; ++axis) {
        if (!Written(state, axis)) continue;
        const double d = state.to[axis] - state.from[axis];
        sum += d * d;
    }
    return std::sqrt(sum);
}

// Lost means the owner was destroyed; the track then ends without its completion callbacks.
enum class Outcome { Running, Finished, Lost };

struct StepResult {
    Outcome outcome;
    double leftover = 0;  // of the frame's time, once finished
};

// Runs once, when the delay is over. Reading the start this late lets a step in a sequence begin
// where the previous step left the object. A speed needs the start value for its distance, so the
// order of these lines matters; a distance of zero gives a zero duration and the step ends at
// once.
void Begin(TweenState& state) {
    state.begun = true;
    if (!state.fromKnown) state.from = ReadValue(state);
    if (state.speed > 0) state.duration = Distance(state) / state.speed;
}

// Progress through the current run, 0..1, after the direction of a ping-pong leg.
float RunProgress(const TweenState& state, double active) {
    const double runs = active / state.duration;
    const double run = std::floor(runs);
    float t = static_cast<float>(runs - run);
    if (state.loop == LoopType::PingPong && std::fmod(run, 2.0) == 1.0) t = 1 - t;
    return t;
}

// An even number of ping-pong legs ends back at the start. An endless tween gets here only with a
// zero duration; its -1 runs count as ending forward.
float FinalProgress(const TweenState& state) {
    const bool endsBackward = state.loop == LoopType::PingPong && state.runs % 2 == 0;
    return endsBackward ? 0.0f : 1.0f;
}

void Apply(TweenState& state, float progress) {
    if (state.property == TweenProperty::Interval || state.property == TweenProperty::Call) return;
    const float eased = Easing::Evaluate(state.ease, progress);
    TweenValue value;
    // All four components are blended; the mask is applied later, when the value is written.
    for (std::size_t i = 0; i < value.size(); ++i) value[i] = Lerp(state.from[i], state.to[i], eased);
    WriteValue(state, value);
    if (state.onUpdate) state.onUpdate(eased);
}

StepResult Advance(TweenState& state, double deltaTime) {
    // A blank id means the tween never had an owner, which is different from an owner that has
    // gone. Checking first keeps callbacks that refer to a destroyed owner from being called.
    if (state.owner.id() != HandleId{} && !state.owner) return {Outcome::Lost};
    // Elapsed time includes the delay, so it is subtracted again below.
    state.elapsed += deltaTime;
    if (state.elapsed < state.delay - kTimeEpsilon) return {Outcome::Running};
    if (!state.begun) Begin(state);
    const double active = std::max(0.0, state.elapsed - state.delay);
    // Handled before the progress is worked out, which would divide by zero. Even an endless tween
    // ends in one step here, and all time past its delay is left over.
    if (state.duration <= 0) {
        Apply(state, FinalProgress(state));
        return {Outcome::Finished, active};
    }
    if (state.runs >= 0) {
        const double total = state.duration * state.runs;
        if (active >= total - kTimeEpsilon) {
            // The final value is applied exactly instead of computed from time, because at the end
            // of a run the fraction wraps round to 0.
            Apply(state, FinalProgress(state));
            return {Outcome::Finished, std::max(0.0, active - total)};
        }
    }
    Apply(state, RunProgress(state, active));
    return {Outcome::Running};
}

}  // namespace

// Returns the present value in the same component layout WriteValue takes. Kinds with nothing to
// read return the stored start.
TweenValue ReadValue(const TweenState& state) {
    GameObject* object = state.object.get();
    switch (state.property) {
        case TweenProperty::Position:
        case TweenProperty::LocalPosition:
        case TweenProperty::Scale: {
            if (!object) return {};
            const Transform& t = object->transform();
            const Vec3 v = state.property == TweenProperty::Position        ? t.position()
                           : state.property == TweenProperty::LocalPosition ? t.localPosition()
                                                                            : t.localScale();
            return {v.x, v.y, v.z, 0};
        }
        case TweenProperty::Rotation:
            return {object ? object->transform().rotation() : 0, 0, 0, 0};
        case TweenProperty::LocalRotation:
            return {object ? object->transform().localRotation() : 0, 0, 0, 0};
        case TweenProperty::Color: {
            const Color c = state.color.get ? state.color.get() : Color{};
            return {c.r, c.g, c.b, c.a};
        }
        case TweenProperty::Alpha:
            return {state.color.get ? state.color.get().a : 1, 0, 0, 0};
        case TweenProperty::Float:
        case TweenProperty::Vector:
        case TweenProperty::Interval:
        case TweenProperty::Call:
            break;
    }
    return state.from;
}

// A missing object or setter makes this a no-op. Position and rotation are written in world space,
// so the transform converts them against its parent at each step.
void WriteValue(const TweenState& state, const TweenValue& value) {
    GameObject* object = state.object.get();
    switch (state.property) {
        case TweenProperty::Position:
            if (object) object->transform().SetPosition(Merge(state, object->transform().position(), value));
            break;
        case TweenProperty::LocalPosition:
            if (object) {
                Transform& t = object->transform();
                t.SetLocalPosition(Merge(state, t.localPosition(), value));
            }
            break;
        case TweenProperty::Scale:
            if (object)
                object->transform().SetLocalScale(Merge(state, object->transform().localScale(), value));
            break;
        case TweenProperty::Rotation:
            if (object && Written(state, 0)) object->transform().SetRotation(value[0]);
            break;
        case TweenProperty::LocalRotation:
            if (object && Written(state, 0)) object->transform().SetLocalRotation(value[0]);
            break;
        case TweenProperty::Color:
            if (state.color.set) state.color.set(Color{value[0], value[1], value[2], value[3]});
            break;
        case TweenProperty::Alpha:
            if (state.color.set && state.color.get) {
                Color c = state.color.get();
                c.a = value[0];
                state.color.set(c);
            }
            break;
        case TweenProperty::Float:
            if (state.setFloat) state.setFloat(value[0]);
            break;
        case TweenProperty::Vector:
            if (state.setVector) state.setVector(Vec3{value[0], value[1], value[2]});
            break;
        case TweenProperty::Interval:
        case TweenProperty::Call:
            break;
    }
}

// ----- installation and ids -----

TweenSystem& TweenSystem::For(Engine& engine) {
    auto& registry = Registry();
    // Dropping expired entries first matters because a new engine may be created at the address of
    // a destroyed one and would otherwise match its old entry.
    std::erase_if(registry, [](const Installed& entry) { return entry.system.expired(); });
    for (const Installed& entry : registry) {
        if (entry.engine == &engine) return *entry.system.lock();
    }
    auto system = std::make_shared<TweenSystem>();
    // The engine's copy of this function holds the one lasting reference to the system, so the
    // system lives as long as the engine keeps it.
    engine.AddSystem(FramePhase::AfterRoutines,
                     [system](double deltaTime, double unscaled) { system->Tick(deltaTime, unscaled); });
    // A weak reference here keeps this provider from extending the system's life; once the system
    // is gone, it reports no upcoming event.
    engine.AddWakeProvider([weak = std::weak_ptr<TweenSystem>(system)](double timeScale) {
        const auto live = weak.lock();
        return live ? live->TimeUntilNextEvent(timeScale) : std::numeric_limits<double>::infinity();
    });
    registry.push_back({&engine, system});
    return *system;
}

TweenId TweenSystem::NextId() {
    // Shared by all systems, so ids are unique across engines. Counting starts at 1 because 0
    // means none.
    static TweenId next = 0;
    return ++next;
}

// ----- scheduling -----

TweenSystem::Track& TweenSystem::NewTrack(TweenId id) {
    // Adding to the main list during Tick could move the track that is running. Callers finish
    // with the returned reference before another track can be added.
    auto& list = ticking_ ? pending_ : tracks_;
    Track& track = list.emplace_back();
    track.id = id;
    track.createdFrame = Time::frameCount();
    return track;
}

// The track takes the tween's id, so for a lone tween both are equal. Comparing them is how other
// methods tell a track from a step inside a sequence.
TweenId TweenSystem::Add(TweenState state, bool ignoreTimeScale) {
    if (state.id == 0) state.id = NextId();
    Track& track = NewTrack(state.id);
    track.ignoreTimeScale = ignoreTimeScale;
    track.steps.push_back(std::move(state));
    return track.id;
}

TweenId TweenSystem::AddSequence() {
    Track& track = NewTrack(NextId());
    track.sequence = true;
    return track.id;
}

void TweenSystem::AppendStep(TweenId sequence, TweenState step) {
    Track* track = FindTrack(sequence);
    // The id comparison rejects the id of a step, which would otherwise find the sequence around
    // it.
    if (!track || !track->sequence || track->id != sequence) return;
    if (step.id == 0) step.id = NextId();
    track->steps.push_back(std::move(step));
}

bool TweenSystem::Adopt(TweenId sequence, TweenId tween) {
    Track* source = FindTrack(tween);
    // Rejects sequences, tweens already inside one, and tweens that have ended.
    if (!source || source->sequence || source->id != tween) {
        Log::Warning("A tween can join a sequence only while it runs on its own");
        return false;
    }
    Track* target = FindTrack(sequence);
    // Checked before anything is moved, so a failed call leaves the tween running on its own.
    if (!target || !target->sequence || target->id != sequence) return false;
    // The whole state moves, including its id and elapsed time. The emptied track is flagged at
    // once, so lookups pass over it and find the step in its new place.
    target->steps.push_back(std::move(source->steps.front()));
    source->steps.clear();
    source->done = true;
    return true;
}

// ----- lookups -----

const TweenSystem::Track* TweenSystem::FindTrack(TweenId id) const {
    if (id == 0) return nullptr;
    for (const auto* list : {&pending_, &tracks_}) {
        for (auto it = list->rbegin(); it != list->rend(); ++it) {
            if (it->done) continue;
            if (it->id == id) return &*it;
            for (const TweenState& step : it->steps) {
                if (step.id == id) return &*it;
            }
        }
    }
    return nullptr;
}

// Casting away const is valid because this overload is called on a non-const system.
TweenSystem::Track* TweenSystem::FindTrack(TweenId id) {
    return const_cast<Track*>(static_cast<const TweenSystem*>(this)->FindTrack(id));
}

TweenState* TweenSystem::FindTween(TweenId id) {
    Track* track = FindTrack(id);
    if (!track) return nullptr;
    for (TweenState& step : track->steps) {
        if (step.id == id) return &step;
    }
    return nullptr;
}

void TweenSystem::SetIgnoreTimeScale(TweenId id, bool ignore) {
    if (Track* track = FindTrack(id); track && track->id == id) track->ignoreTimeScale = ignore;
}

void TweenSystem::SetOnComplete(TweenId id, std::function<void()> call) {
    if (Track* track = FindTrack(id); track && track->id == id) track->onComplete = std::move(call);
}

bool TweenSystem::Touches(const Track& track, const GameObject& object) {
    // Starts at the current step: an object used only by steps already played no longer counts as
    // touched.
    for (std::size_t i = track.current; i < track.steps.size(); ++i) {
        if (track.steps[i].object.id() == object.handleId()) return true;
    }
    return false;
}

void TweenSystem::Cancel(TweenId id) {
    if (Track* track = FindTrack(id)) track->done = true;
}

void TweenSystem::Cancel(const GameObject& object) {
    for (auto* list : {&tracks_, &pending_}) {
        for (Track& track : *list) {
            if (!track.done && Touches(track, object)) track.done = true;
        }
    }
}

// Both lists are flagged rather than cleared, since this may be called from a callback while Tick
// walks the tracks.
void TweenSystem::CancelAll() {
    for (auto* list : {&tracks_, &pending_}) {
        for (Track& track : *list) track.done = true;
    }
}

bool TweenSystem::IsActive(TweenId id) const {
    return FindTrack(id) != nullptr;
}

bool TweenSystem::IsTweening(const GameObject& object) const {
    for (const auto* list : {&tracks_, &pending_}) {
        for (const Track& track : *list) {
            if (!track.done && Touches(track, object)) return true;
        }
    }
    return false;
}

std::size_t TweenSystem::ActiveCount() const {
    const auto live = [](const Track& track) { return !track.done; };
    return static_cast<std::size_t>(std::count_if(tracks_.begin(), tracks_.end(), live) +
                                    std::count_if(pending_.begin(), pending_.end(), live));
}

// ----- the frame -----

void TweenSystem::Tick(double deltaTime, double unscaledDeltaTime) {
    const std::uint64_t frame = Time::frameCount();
    ticking_ = true;
    // Callbacks may add tracks (to pending_) or end them (by flag), never resize this list.
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        Track& track = tracks_[i];
        // A track made earlier in this same frame is passed over too, so its first step does not
        // include time from before it existed.
        if (track.done || track.createdFrame == frame) continue;
        Run(track, track.ignoreTimeScale ? unscaledDeltaTime : deltaTime);
    }
    ticking_ = false;
    std::erase_if(tracks_, [](const Track& track) { return track.done; });
    // Merged after the finished tracks are removed, which keeps creation order.
    for (Track& track : pending_) tracks_.push_back(std::move(track));
    pending_.clear();
}

// Gives the real seconds until a delay ends or a step finishes, whichever comes first on any
// track; infinity means nothing is due. A running step reports its end, not its next visible
// change, and an endless one reports nothing.
double TweenSystem::TimeUntilNextEvent(double timeScale) const {
    constexpr double kNever = std::numeric_limits<double>::infinity();
    // Tracks still waiting to join the main list need a frame right away.
    if (!pending_.empty()) return 0;
    double soonest = kNever;
    for (const Track& track : tracks_) {
        if (track.done) continue;
        // An empty or played-out sequence still has to be completed by the next Run.
        if (track.current >= track.steps.size()) return 0;
        const TweenState& step = track.steps[track.current];
        double remaining = kNever;
        if (step.elapsed < step.delay) {
            remaining = step.delay - step.elapsed;
        } else if (!step.begun || step.duration <= 0) {
            remaining = 0;
        } else if (step.runs >= 0) {
            remaining = step.delay + step.duration * step.runs - step.elapsed;
        }
        if (remaining == kNever) continue;
        // Converts scaled time to real time: 1 second left at scale 2 is due in 0.5. At scale 0
        // scaled tracks are never due, while those ignoring the scale still are.
        if (!track.ignoreTimeScale) remaining = timeScale > 0 ? remaining / timeScale : kNever;
        soonest = std::min(soonest, std::max(0.0, remaining));
    }
    return soonest;
}

// Plays steps until the frame's time is used up. With 0.05 seconds left in the current step and a
// frame of 0.08, the next step receives 0.03 in the same frame.
void TweenSystem::Run(Track& track, double deltaTime) {
    double time = deltaTime;
    while (!track.done) {
        if (track.current >= track.steps.size()) {
            // Set before the callback so the sequence already reads as ended inside it, and a new
            // append there is refused.
            track.done = true;
            if (track.onComplete) {
                auto call = std::move(track.onComplete);
                call();
            }
            return;
        }
        const StepResult result = Advance(track.steps[track.current], time);
        if (result.outcome == Outcome::Running) return;
        if (result.outcome == Outcome::Lost) {
            track.done = true;
            return;
        }
        time = result.leftover;
        // The call may append to this sequence, which moves its steps.
        auto call = std::move(track.steps[track.current].onComplete);
        // The index advances before the callback runs, so a cancel or query by object made there
        // no longer counts the finished step.
        ++track.current;
        if (!track.sequence) track.done = true;  // ended already as its completion call sees it
        if (call) call();
    }
}

}  // namespace Lumora::Engine
