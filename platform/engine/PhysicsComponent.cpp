#include "platform/engine/PhysicsComponent.h"

#include "platform/engine/Physics2D.h"
#include "platform/engine/PhysicsBackend.h"

namespace Lumora::Engine {

// The engine always disables before destroying; this covers a component dropped without that.
PhysicsComponent::~PhysicsComponent() {
    Leave();
}

void PhysicsComponent::OnEnable() {
    if (PhysicsBackend* backend = Physics2D::backend()) backend->Adopt(*this);
}

void PhysicsComponent::OnDisable() {
    Leave();
}

void PhysicsComponent::Leave() {
    if (!backend_) return;
    PhysicsBackend* backend = backend_;
    backend_ = nullptr;
    backend->Remove(*this);
}

}  // namespace Lumora::Engine
