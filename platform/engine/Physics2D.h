#pragma once

#include <limits>
#include <vector>

#include "platform/engine/Collider2D.h"
#include "platform/engine/Collision2D.h"
#include "platform/engine/Joint2D.h"
#include "platform/engine/Math.h"
#include "platform/engine/PhysicsBackend.h"
#include "platform/engine/PhysicsMaterial2D.h"
#include "platform/engine/Rigidbody2D.h"

namespace Lumora::Engine {

// Queries and settings of the 2D physics world of the running engine. Without an installed backend
// queries find nothing and settings read as their defaults.
//
// Queries see the world as it is now: colliders enabled and transforms moved this frame count
// (they sync first). Disabled colliders and bodies that are not simulated are never found.
class Physics2D {
public:
    static constexpr float kUnlimited = std::numeric_limits<float>::infinity();

    static PhysicsBackend* backend() { return backend_; }
    // Null uninstalls. The platform calls this; see Platform::InstallPhysics.
    static void SetBackend(PhysicsBackend* backend) { backend_ = backend; }

    static Vec2 gravity();
    static void SetGravity(Vec2 gravity);
    // Whether queries find triggers (true by default).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    // The collider containing the point, edges included. Pick order among several: the nearest to
    // the camera (lowest world z) first, then the most recently enabled.
    static Collider2D* OverlapPoint(Vec2 point);
    static std::vector<Collider2D*> OverlapPointAll(Vec2 point);
    // The first collider along the ray. A ray that starts inside a collider hits it at distance 0,
    // with the normal against the ray.
    // A zero direction or zero distance is a point query at `origin` (the hit point is the origin).
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = kUnlimited);

    static void SyncTransforms();

private:
    static inline PhysicsBackend* backend_ = nullptr;
};

}  // namespace Lumora::Engine
