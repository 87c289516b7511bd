#pragma once

#include "platform/engine/Component.h"

namespace Lumora::Engine {

class PhysicsBackend;

// Base of the simulated components. Each is in the simulation while it is enabled on an active
// object; disabling, deactivating or destroying it takes it out at once. The simulation reads the
// component's public settings whenever it syncs, so they may be changed at any time.
class PhysicsComponent : public Component {
public:
    ~PhysicsComponent() override;

protected:
    PhysicsComponent() = default;

    void OnEnable() final;
    void OnDisable() final;

private:
    friend class PhysicsBackend;
    void Leave();

    PhysicsBackend* backend_ = nullptr;
};

}  // namespace Lumora::Engine
