#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace Lumora::Engine {

class Collider2D;
struct Collision2D;

// A component with per-frame logic. Order of calls: Awake, OnEnable, Start (before its first
// Update), Update and LateUpdate every frame, OnDisable, OnDestroy.
class Behaviour : public Component {
public:
    Behaviour() { isBehaviour_ = true; }
    ~Behaviour() override;

    // Runs the routine now up to its first wait; it ends with this behaviour or its object's deactivation.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRunning(RoutineHandle handle) const;

    // Calls `call` after `delay` seconds of game time (then every `repeatRate` seconds when > 0).
    void Invoke(std::string name, std::function<void()> call, double delay, double repeatRate = 0);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

    // The base Update and LateUpdate tell the engine that this behaviour has none of its own, and the
    // frame loops stop calling them; overrides need not (and must not) call them.
    virtual void Start() {}
    virtual void Update() { ownsUpdate_ = false; }
    virtual void LateUpdate() { ownsLateUpdate_ = false; }

    // Physics events; `other` is the collider of the other object.
    virtual void OnTriggerEnter2D(Collider2D& other) {}
    virtual void OnTriggerExit2D(Collider2D& other) {}
    virtual void OnCollisionEnter2D(const Collision2D& collision) {}
    virtual void OnCollisionExit2D(const Collision2D& collision) {}

    virtual void OnApplicationQuit() {}
    virtual void OnApplicationPause(bool paused) {}

private:
    friend class Engine;
    bool started_ = false;
    bool ownsUpdate_ = true;
    bool ownsLateUpdate_ = true;
    bool registered_ = false;
    std::size_t registryIndex_ = 0;  // place in the engine's behaviour list
};

}  // namespace Lumora::Engine
