/*
 * Drives an object's scale, rotation and alpha from clips that map progress 0..1 to a pose
 * relative to a captured resting pose. Play looks the clip up, captures the rest if none is held
 * and applies the first pose. Update then feeds frame time to Advance, which samples the clip and,
 * at its end, either holds the last pose or restores the rest. Poses are combined with the stored
 * rest and not with the current values, so nothing accumulates from frame to frame.
 */
#include "platform/engine/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Graphic.h"

namespace Lumora::Engine {
namespace {

constexpr std::string_view kReset = "Reset";

// Rises from 0 to 1 at t = 0.5 and returns to about 0 at t = 1, so a clip built on it ends where
// it began and a looping one wraps without a jump.
float Bump(float t) {
    return std::sin(kPi * t);
}

// Runs from 0 to 1 but overshoots before settling: at t = 0.5, u is -0.5 and the result is 1 -
// 0.338 + 0.425, about 1.09.
float EaseOutBack(float t) {
    constexpr float c1 = 1.70158f;
    constexpr float c3 = c1 + 1;
    const float u = t - 1;
    return 1 + c3 * u * u * u + c1 * u * u;
}

// Runs from 0 to 1 but first dips below zero: t = 0.5 gives 0.338 - 0.425, about -0.09. "Close"
// subtracts this from 1, so it swells to about 1.09 before it shrinks.
float EaseInBack(float t) {
    constexpr float c1 = 1.70158f;
    return (c1 + 1) * t * t * t - c1 * t * t;
}

AnimationPose Uniform(float s, float alpha = 1) {
    return {{s, s}, 0, alpha};
}

// Built on first use and not changed afterwards, so animators can hold plain pointers to its
// clips. The transparent comparator lets a string_view be looked up without making a string.
const std::map<std::string, AnimationClip, std::less<>>& BuiltIns() {
    static const std::map<std::string, AnimationClip, std::less<>> clips = {
        // A quick dip and spring back, like a key under a finger.
        {"Pressed", {0.2f, false, false, [](float t) { return Uniform(1 - 0.1f * Bump(t)); }}},
        {"Unpressed", {0.1f, false, false, [](float t) { return Uniform(0.9f + 0.1f * t); }}},
        // Swell a little, then shrink away and fade; stays gone until reset or disabled.
        {"Kill",
         {0.3f, false, true,
          [](float t) {
              // The two branches meet at 1.2 when t = 0.3, so there is no jump. From there the
              // scale falls linearly to 0: t = 0.65 gives 1.2 * 0.5 = 0.6.
              const float s = t < 0.3f ? 1 + 0.2f * (t / 0.3f) : 1.2f * (1 - (t - 0.3f) / 0.7f);
              return Uniform(s, 1 - t * t);
          }}},
        // Squash on landing.
        {"Falling",
         {0.3f, false, false,
          [](float t) {
              // Width gains what height loses: at the middle the piece is 1.12 wide and 0.88 high.
              const float b = 0.12f * Bump(t);
              return AnimationPose{{1 + b, 1 - b}, 0, 1};
          }}},
        {"SuggestedMatch", {0.8f, true, false, [](float t) { return Uniform(1 + 0.12f * Bump(t)); }}},
        {"GoalAchieved", {0.5f, false, false, [](float t) { return Uniform(1 + 0.35f * Bump(t)); }}},
        {"Pop", {0.4f, false, false, [](float t) { return Uniform(EaseOutBack(t)); }}},
        {"Open",
         {0.3f, false, false,
          [](float t) { return Uniform(0.6f + 0.4f * EaseOutBack(t), std::min(1.0f, t * 2)); }}},
        {"Close",
         {0.3f, false, true, [](float t) { return Uniform(std::max(0.0f, 1 - EaseInBack(t)), 1 - t); }}},
    };
    return clips;
}

}  // namespace

const AnimationClip* Animator::BuiltInClip(std::string_view state) {
    const auto& clips = BuiltIns();
    auto it = clips.find(state);
    return it == clips.end() ? nullptr : &it->second;
}

// "Idle" and "Reset" are accepted by name because the built-in table has no clip for them; Play
// turns both into a return to rest.
bool Animator::HasState(std::string_view state) const {
    return state == kIdle || state == kReset || FindClip(state) != nullptr;
}

void Animator::AddState(std::string name, AnimationClip clip) {
    // Compared before the name is moved from on the next line.
    const bool current = name == state_;
    states_[std::move(name)] = std::move(clip);
    // The running clip may have come from the shared or built-in states, which the new one now
    // hides. Looking it up again lets the replacement take over at the current time.
    if (current) clip_ = FindClip(state_);
}

// The animator's own states come first, then the shared ones, then the built-ins, so a state can
// be overridden by adding one of the same name.
const AnimationClip* Animator::FindClip(std::string_view state) const {
    if (auto it = states_.find(state); it != states_.end()) return &it->second;
    if (shared_) {
        if (auto it = shared_->find(state); it != shared_->end()) return &it->second;
    }
    return BuiltInClip(state);
}

void Animator::SetTrigger(std::string_view trigger) {
    Play(trigger);
}

void Animator::Play(std::string_view state, float normalizedTime) {
    if (state == kIdle || state == kReset) {
        ReturnToRest();
        return;
    }
    const AnimationClip* clip = FindClip(state);
    if (!clip) {
        Log::Warning(std::string("Animator on ") + gameObject().name + " has no state " + std::string(state));
        return;
    }
    // When one state interrupts another, the rest already held is kept. Capturing here would take
    // a half-played pose, say a scale of 0.9, for the object's normal size.
    if (!hasRest_) CaptureRest();
    state_ = std::string(state);
    clip_ = clip;
    finished_ = false;
    // Time is kept in seconds: starting a 0.3 s clip at 0.5 sets 0.15.
    time_ = std::clamp(normalizedTime, 0.0f, 1.0f) * clip->duration;
    // The starting pose is applied at once, without waiting for the next Update. A clip with no
    // duration is sampled at its end.
    if (clip->sample) Apply(clip->sample(clip->duration > 0 ? time_ / clip->duration : 1));
}

float Animator::normalizedTime() const {
    // Without a usable duration there is nothing to divide by, so progress is 1 once finished and
    // 0 before.
    if (!clip_ || clip_->duration <= 0) return finished_ ? 1 : 0;
    return std::min(1.0f, time_ / clip_->duration);
}

void Animator::Advance(float seconds) {
    if (!clip_ || finished_) return;
    time_ += seconds * speed;
    const float duration = clip_->duration;
    if (clip_->loop && duration > 0) {
        // Dropping whole cycles keeps the phase right after a long frame: 1.9 s into a 0.8 s clip
        // becomes 0.3 s.
        time_ = std::fmod(time_, duration);
        if (clip_->sample) Apply(clip_->sample(time_ / duration));
        return;
    }
    if (time_ < duration) {
        if (clip_->sample) Apply(clip_->sample(time_ / duration));
        return;
    }
    // Copied because ReturnToRest sets state_ back to "Idle" before the listeners are told which
    // state ended.
    const std::string ended = state_;
    if (clip_->holdEnd) {
        // The last frame usually steps past the end, so the final pose is sampled at exactly 1.
        if (clip_->sample) Apply(clip_->sample(1));
        finished_ = true;
    } else {
        ReturnToRest();
    }
    // Comes last, when the animator's fields are settled, so a listener can call Play and its new
    // state is not overwritten here.
    onStateFinished.Invoke(ended);
}

void Animator::Update() {
    Advance(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void Animator::OnEnable() {
    if (!entryState.empty()) Play(entryState);
}

// Like a freshly enabled object, a pooled piece that comes back starts from its resting pose.
void Animator::OnDisable() {
    ReturnToRest();
}

void Animator::CaptureRest() {
    const Transform& t = transform();
    rest_ = {t.localScale(), t.localRotation(), ReadAlpha()};
    hasRest_ = true;
}

// The pose multiplies scale and alpha and adds to the rotation; z scale stays at rest. A resting
// alpha of 0.5 under a pose alpha of 0.5 writes 0.25.
void Animator::Apply(const AnimationPose& pose) {
    Transform& t = transform();
    t.SetLocalScale({rest_.scale.x * pose.scale.x, rest_.scale.y * pose.scale.y, rest_.scale.z});
    t.SetLocalRotation(rest_.rotation + pose.rotation);
    WriteAlpha(rest_.alpha * pose.alpha);
}

// With no rest captured, the object is left untouched and only the playback state is cleared.
void Animator::ReturnToRest() {
    if (hasRest_) {
        Transform& t = transform();
        t.SetLocalScale(rest_.scale);
        t.SetLocalRotation(rest_.rotation);
        WriteAlpha(rest_.alpha);
    }
    hasRest_ = false;
    state_ = std::string(kIdle);
    clip_ = nullptr;
    finished_ = false;
    time_ = 0;
}

Component* Animator::AlphaTarget(AlphaKind& kind) const {
    const auto& components = gameObject().components();
    const HandleId last = components.empty() ? HandleId{} : components.back()->handleId();
    Component* target = alphaTarget_.get();
    // "None" counts as a found answer, so an object with nothing to fade is not searched again on
    // each frame. For the other kinds the reference must also still yield a component.
    const bool current = components.size() == alphaComponentCount_ && last == alphaLastComponent_ &&
                         (alphaKind_ == AlphaKind::None || target);
    if (!current) {
        const GameObject& o = gameObject();
        target = nullptr;
        alphaKind_ = AlphaKind::None;
        if (auto* group = o.GetComponent<CanvasGroup>()) {
            target = group;
            alphaKind_ = AlphaKind::Group;
        } else if (auto* graphic = o.GetComponent<Graphic>()) {
            target = graphic;
            alphaKind_ = AlphaKind::Graphic;
        } else if (auto* sprite = o.GetComponent<SpriteRenderer>()) {
            target = sprite;
            alphaKind_ = AlphaKind::Sprite;
        }
        alphaTarget_ = target;
        alphaComponentCount_ = components.size();
        alphaLastComponent_ = last;
    }
    kind = alphaKind_;
    return target;
}

float Animator::ReadAlpha() const {
    AlphaKind kind;
    Component* target = AlphaTarget(kind);
    // The kind is stored together with the target, so it tells which type the pointer can be cast
    // to.
    switch (kind) {
        case AlphaKind::Group:
            return static_cast<CanvasGroup*>(target)->alpha;
        case AlphaKind::Graphic:
            return static_cast<Graphic*>(target)->color.a;
        case AlphaKind::Sprite:
            return static_cast<SpriteRenderer*>(target)->color.a;
        case AlphaKind::None:
            break;
    }
    // With no alpha target the rest counts as opaque, and WriteAlpha does nothing.
    return 1;
}

void Animator::WriteAlpha(float alpha) {
    AlphaKind kind;
    Component* target = AlphaTarget(kind);
    switch (kind) {
        case AlphaKind::Group:
            static_cast<CanvasGroup*>(target)->alpha = alpha;
            break;
        case AlphaKind::Graphic:
            static_cast<Graphic*>(target)->color.a = alpha;
            break;
        case AlphaKind::Sprite:
            static_cast<SpriteRenderer*>(target)->color.a = alpha;
            break;
        case AlphaKind::None:
            break;
    }
}

}  // namespace Lumora::Engine
