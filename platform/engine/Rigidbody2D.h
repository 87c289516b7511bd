#pragma once

#include <optional>

#include "platform/engine/Math.h"
#include "platform/engine/PhysicsComponent.h"
#include "platform/engine/PhysicsMaterial2D.h"

namespace Lumora::Engine {

enum class RigidbodyType2D {
    Dynamic,    // moved by gravity, forces and contacts
    Kinematic,  // moved by its velocity or by MovePosition only; pushes dynamic bodies
    Static,     // never moves in the simulation
};

// A simulated body. Colliders on its object and on descendants without a body of their own make
// its shape. After each physics step a moving body writes its position and rotation to the
// transform; setting the transform teleports it.
class Rigidbody2D final : public PhysicsComponent {
public:
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float gravityScale = 1;
    float mass = 1;  // whatever the size of the colliders
    float linearDrag = 0;
    float angularDrag = 0.05f;
    // World units per second and degrees per second. The simulation writes them after each step.
    Vec2 velocity;
    float angularVelocity = 0;
    bool freezeRotation = false;
    // False takes the body and its colliders out of the simulation and out of queries.
    bool simulated = true;
    // Used by the attached colliders that have no material of their own.
    std::optional<PhysicsMaterial2D> sharedMaterial;

    // A force applied during the next physics step.
    void AddForce(Vec2 force);
    // An instant change of momentum: `velocity` reflects it at once.
    void AddImpulse(Vec2 impulse);
    // Moves the body to `position` during the next physics step, sweeping through what lies between
    // (contacts happen), instead of teleporting it.
    void MovePosition(Vec2 position);

private:
    friend class PhysicsBackend;

    Vec2 pendingForce_;
    std::optional<Vec2> pendingMove_;
};

}  // namespace Lumora::Engine
