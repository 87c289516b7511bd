/*
 * Forces add up until the simulation takes them, a later MovePosition replaces an earlier one, and
 * impulses change velocity immediately.
 */
#include "platform/engine/Rigidbody2D.h"

namespace Lumora::Engine {

void Rigidbody2D::AddForce(Vec2 force) {
    pendingForce_ = pendingForce_ + force;
}

void Rigidbody2D::AddImpulse(Vec2 impulse) {
    if (bodyType != RigidbodyType2D::Dynamic || mass <= 0) return;
    velocity = velocity + impulse * (1.0f / mass);
}

void Rigidbody2D::MovePosition(Vec2 position) {
    pendingMove_ = position;
}

}  // namespace Lumora::Engine
