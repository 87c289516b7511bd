#pragma once

#include <box2d/box2d.h>

#include "platform/engine/Collider2D.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"

namespace Lumora::Platform {

// Where a body sits in the world: the position and rotation (degrees) of its object.
struct BodyPose {
    Engine::Vec2 position;
    float rotation = 0;

    friend bool operator==(const BodyPose&, const BodyPose&) = default;
    static BodyPose Of(const Engine::Transform& transform);
};

// A collider's shape as its body carries it: in the body's frame, with world scale applied.
// Comparing two tells whether the fixture must be rebuilt.
struct FixtureShape {
    Engine::ColliderShape2D::Kind kind = Engine::ColliderShape2D::Kind::Box;
    Engine::Vec2 center;
    float angle = 0;  // radians, box only
    Engine::Vec2 halfSize;
    float radius = 0;
    bool trigger = false;

    friend bool operator==(const FixtureShape&, const FixtureShape&) = default;

    // For a collider on `colliderTransform` carried by a body whose object sits at `body`; `sameObject`
    // when the body is on the collider's own object.
    static FixtureShape Of(const Engine::Collider2D& collider, const Engine::Transform& colliderTransform,
                           const BodyPose& body, bool sameObject);
    // Too small to simulate (a piece scaled to zero while it pops in); it gets no fixture.
    bool degenerate() const;
    // Fills the one of `box` and `circle` that this shape is and returns it.
    const b2Shape& Build(b2PolygonShape& box, b2CircleShape& circle) const;
};

}  // namespace Lumora::Platform
