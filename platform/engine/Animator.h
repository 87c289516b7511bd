#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/ui/EventList.h"

namespace Lumora::Engine {

// What a clip does to its object at one instant, relative to the object's resting pose.
struct AnimationPose {
    Vec2 scale{1, 1};
    float rotation = 0;  // degrees added
    float alpha = 1;     // multiplies the resting alpha
};

// A short procedural animation. `sample` maps the clip's progress (0..1) to a pose. A clip that
// does not loop ends after `duration`: then it keeps its last pose when `holdEnd` is set, or goes
// back to the resting pose and the state "Idle" otherwise.
struct AnimationClip {
    float duration = 0.3f;
    bool loop = false;
    bool holdEnd = false;
    std::function<AnimationPose(float progress)> sample;
};

// Plays named states on its object's scale, rotation and alpha. A trigger plays the state of the
// same name; the built-in states are "Idle", "Pressed", "Unpressed", "Kill", "Falling",
// "SuggestedMatch", "Reset", "GoalAchieved", "Pop", "Open" and "Close". "Reset" puts the resting
// pose back at once.
//
// Alpha goes to the object's CanvasGroup if it has one, else to its Graphic or SpriteRenderer.
// The resting pose is read when a state starts from "Idle", so tweens that move the object between
// animations are kept.
class Animator : public Behaviour {
public:
    static constexpr std::string_view kIdle = "Idle";

    float speed = 1;
    bool useUnscaledTime = false;
    // Played when the animator is enabled; empty: "Idle".
    std::string entryState;
    // Called with the state's name when a non-looping state finishes.
    EventList<const std::string&> onStateFinished;

    void SetTrigger(std::string_view trigger);
    // Plays `state` from `normalizedTime` (0..1); unknown states are logged and ignored.
    void Play(std::string_view state, float normalizedTime = 0);
    const std::string& currentState() const { return state_; }
    bool IsInState(std::string_view state) const { return state_ == state; }
    // Progress of the current state, 0..1 (a looping state wraps).
    float normalizedTime() const;
    bool isPlaying() const { return state_ != kIdle && !finished_; }

    using StateTable = std::map<std::string, AnimationClip, std::less<>>;

    bool HasState(std::string_view state) const;
    // Adds or replaces a state of this animator.
    void AddState(std::string name, AnimationClip clip);
    // States kept outside the animator for the many that have the same ones (every board piece):
    // looked up after its own, never copied. The table must outlive the animator; a static one does.
    void UseSharedStates(const StateTable* table) { shared_ = table; }
    // The shared clip of a built-in state, or null.
    static const AnimationClip* BuiltInClip(std::string_view state);

    // Advances the current state; Update calls it with the frame time.
    void Advance(float seconds);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct RestPose {
        Vec3 scale = Vec3::One();
        float rotation = 0;
        float alpha = 1;
    };

    const AnimationClip* FindClip(std::string_view state) const;
    void CaptureRest();
    void Apply(const AnimationPose& pose);
    void ReturnToRest();
    float ReadAlpha() const;
    void WriteAlpha(float alpha);
    // What alpha goes to, found again only when the object's components have changed since.
    enum class AlphaKind : std::uint8_t { None, Group, Graphic, Sprite };
    Component* AlphaTarget(AlphaKind& kind) const;

    StateTable states_;
    const StateTable* shared_ = nullptr;
    std::string state_{kIdle};
    const AnimationClip* clip_ = nullptr;
    float time_ = 0;
    bool finished_ = false;
    bool hasRest_ = false;
    RestPose rest_;
    // The alpha target as found, with the count and last of the object's components at the time: any
    // component added or removed since changes one of them.
    mutable Ref<Component> alphaTarget_;
    mutable AlphaKind alphaKind_ = AlphaKind::None;
    mutable std::size_t alphaComponentCount_ = 0;
    mutable HandleId alphaLastComponent_{};
};

}  // namespace Lumora::Engine
