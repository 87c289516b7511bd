/*
 * Forwards queries and settings to the one installed backend. Without a backend, getters read a
 * fresh PhysicsSettings, queries come back empty, and setters log a warning and change nothing.
 * The settings live inside the backend, so a newly installed one brings its own values.
 */
#include "platform/engine/Physics2D.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace Lumora::Engine {

GameObject& Collision2D::gameObject() const {
    return collider->gameObject();
}

Vec2 Physics2D::gravity() {
    return backend_ ? backend_->settings().gravity : PhysicsSettings{}.gravity;
}

void Physics2D::SetGravity(Vec2 gravity) {
    if (!backend_) {
        Log::Warning("Physics2D::SetGravity: no physics installed");
        return;
    }
    backend_->settings().gravity = gravity;
}

bool Physics2D::queriesHitTriggers() {
    return backend_ ? backend_->settings().queriesHitTriggers : PhysicsSettings{}.queriesHitTriggers;
}

void Physics2D::SetQueriesHitTriggers(bool hit) {
    if (!backend_) {
        Log::Warning("Physics2D::SetQueriesHitTriggers: no physics installed");
        return;
    }
    backend_->settings().queriesHitTriggers = hit;
}

Collider2D* Physics2D::OverlapPoint(Vec2 point) {
    return backend_ ? backend_->OverlapPoint(point) : nullptr;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point) {
    std::vector<Collider2D*> found;
    if (backend_) backend_->OverlapPointAll(point, found);
    return found;
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance) {
    if (!backend_) return {};
    const float length = direction.Length();
    // The backend's Raycast requires a unit direction and a positive distance, so other rays
    // become point queries here. The negated comparison also catches a NaN distance.
    if (length == 0 || !(distance > 0)) {
        RaycastHit2D hit;
        hit.collider = backend_->OverlapPoint(origin);
        hit.point = origin;
        return hit;
    }
    // Direction (3, 4) has length 5 and becomes (0.6, 0.8), so its length never scales the
    // distance.
    return backend_->Raycast(origin, direction * (1.0f / length), distance);
}

void Physics2D::SyncTransforms() {
    if (backend_) backend_->SyncTransforms();
}

}  // namespace Lumora::Engine
