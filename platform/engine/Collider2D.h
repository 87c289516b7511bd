#pragma once

#include <optional>

#include "platform/engine/Math.h"
#include "platform/engine/PhysicsComponent.h"
#include "platform/engine/PhysicsMaterial2D.h"

namespace Lumora::Engine {

class Rigidbody2D;

// What a collider's shape is, in its object's local space before scaling.
struct ColliderShape2D {
    enum class Kind { Box, Circle };
    Kind kind = Kind::Box;
    Vec2 size;         // box
    float radius = 0;  // circle
};

// A shape in the physics world, scaled by its object's world scale. A collider belongs to the
// nearest enabled Rigidbody2D on its object or an ancestor; without one it is static and moves only
// when its transform does. A trigger reports overlaps instead of colliding.
class Collider2D : public PhysicsComponent {
public:
    bool isTrigger = false;
    Vec2 offset;  // centre in the object's local space
    // Falls back to the attached body's material, then to the default one.
    std::optional<PhysicsMaterial2D> sharedMaterial;

    Rigidbody2D* attachedRigidbody() const;
    virtual ColliderShape2D shape() const = 0;

protected:
    Collider2D() = default;
};

class BoxCollider2D final : public Collider2D {
public:
    Vec2 size{1, 1};

    ColliderShape2D shape() const override { return {ColliderShape2D::Kind::Box, size, 0}; }
};

// Scaled by the larger of its object's x and y scale.
class CircleCollider2D final : public Collider2D {
public:
    float radius = 0.5f;

    ColliderShape2D shape() const override { return {ColliderShape2D::Kind::Circle, {}, radius}; }
};

}  // namespace Lumora::Engine
