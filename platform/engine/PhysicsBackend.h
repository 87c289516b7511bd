#pragma once

#include <optional>
#include <vector>

#include "platform/engine/Collision2D.h"
#include "platform/engine/Math.h"

namespace Lumora::Engine {

class Collider2D;
class PhysicsComponent;
class Rigidbody2D;

struct PhysicsSettings {
    Vec2 gravity{0, -9.81f};
    // The simulation advances in steps of this much game time, whatever the frame rate.
    double fixedDeltaTime = 1.0 / 60.0;
    // A slow frame runs at most this many steps; the rest of its time is dropped.
    int maxStepsPerFrame = 8;
    bool queriesHitTriggers = true;
};

// The simulator behind the physics components, installed by the platform. Components join and
// leave it; it reads their public settings when it syncs (before each step and each query).
class PhysicsBackend {
public:
    PhysicsBackend() = default;
    // Stops being the installed backend. Implementations Release their components first.
    virtual ~PhysicsBackend();
    PhysicsBackend(const PhysicsBackend&) = delete;
    PhysicsBackend& operator=(const PhysicsBackend&) = delete;

    PhysicsSettings& settings() { return settings_; }

    // Brings an enabled component into the simulation unless it already is.
    void Adopt(PhysicsComponent& component);

    virtual void Add(PhysicsComponent& component) = 0;
    // Also reached from a component's destructor: use only the component's identity.
    virtual void Remove(PhysicsComponent& component) = 0;

    // Brings the simulation up to date with the components and transforms.
    virtual void SyncTransforms() = 0;
    // Colliders containing the point, in pick order (see Physics2D::OverlapPoint).
    virtual void OverlapPointAll(Vec2 point, std::vector<Collider2D*>& out) = 0;
    virtual Collider2D* OverlapPoint(Vec2 point) = 0;
    // `direction` is unit length and `distance` positive.
    virtual RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance) = 0;

protected:
    // Writes the simulation owns on components.
    static Vec2 TakePendingForce(Rigidbody2D& body);
    static std::optional<Vec2> TakePendingMove(Rigidbody2D& body);
    // Forgets the component without a Remove call (the backend is going away).
    static void Release(PhysicsComponent& component);

private:
    PhysicsSettings settings_;
};

}  // namespace Lumora::Engine
