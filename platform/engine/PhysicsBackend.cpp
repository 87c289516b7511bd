/*
 * Links components to their simulator and hands it the forces and moves queued on bodies, clearing
 * each as it is taken so that it is used once.
 */
#include "platform/engine/PhysicsBackend.h"

#include "platform/engine/Physics2D.h"
#include "platform/engine/PhysicsComponent.h"
#include "platform/engine/Rigidbody2D.h"

namespace Lumora::Engine {

PhysicsBackend::~PhysicsBackend() {
    if (Physics2D::backend() == this) Physics2D::SetBackend(nullptr);
}

void PhysicsBackend::Adopt(PhysicsComponent& component) {
    if (component.backend_) return;
    component.backend_ = this;
    Add(component);
}

Vec2 PhysicsBackend::TakePendingForce(Rigidbody2D& body) {
    const Vec2 force = body.pendingForce_;
    body.pendingForce_ = {};
    return force;
}

std::optional<Vec2> PhysicsBackend::TakePendingMove(Rigidbody2D& body) {
    std::optional<Vec2> move = body.pendingMove_;
    body.pendingMove_.reset();
    return move;
}

void PhysicsBackend::Release(PhysicsComponent& component) {
    // With the pointer cleared, the component's later Leave returns early instead of calling
    // Remove on a destroyed backend.
    component.backend_ = nullptr;
}

}  // namespace Lumora::Engine
