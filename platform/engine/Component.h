#pragma once

#include <type_traits>

#include "platform/engine/ComponentClass.h"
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
    // The class this component was added as; null for one made outside AddComponent.
    const ComponentClass* componentClass() const { return class_; }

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

    const ComponentClass* class_ = nullptr;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableDelivered_ = false;  // OnEnable was called and OnDisable not yet
};

// `component` as a T when it is one, else null (null in, null out). Asks its class's cached answer
// rather than casting, so it costs a few loads; a component the engine did not add is cast.
// A loop over many components passes T's query number, looked up once.
template <class T, class C>
requires std::is_same_v<std::remove_const_t<C>, Component>
auto* ComponentCast(C* component, std::uint32_t query = Detail::ComponentQuery<std::remove_cv_t<T>>()) {
    static_assert(std::is_class_v<T>, "a component is looked up by a class type");
    using Target = std::conditional_t<std::is_const_v<C>, const T, T>;
    if (!component) return static_cast<Target*>(nullptr);
    const ComponentClass* of = component->componentClass();
    if (!of) return dynamic_cast<Target*>(component);
    if (!of->template Is<T>(*component, query)) return static_cast<Target*>(nullptr);
    // A virtual base or an interface beside Component needs the cast's own pointer adjustment.
    if constexpr (requires(C * c) { static_cast<Target*>(c); })
        return static_cast<Target*>(component);
    else
        return dynamic_cast<Target*>(component);
}

}  // namespace Lumora::Engine
