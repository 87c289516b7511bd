#pragma once

#include "platform/engine/Object.h"

namespace Lumora::Engine {

class GameObject;
class Transform;

// Something attached to a game object. Enabled components of active objects receive the lifecycle
// calls; the engine guarantees Awake once, then OnEnable/OnDisable pairs, then OnDestroy.
class Component : public Object {
public:
    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Set by Behaviour, so the engine tells behaviours apart without a cast per call.
    bool isBehaviour_ = false;

private:
    friend class GameObject;
    friend class Engine;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableDelivered_ = false;  // OnEnable was called and OnDisable not yet
};

}  // namespace Lumora::Engine
