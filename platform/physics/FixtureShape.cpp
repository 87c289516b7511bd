/*
 * Expresses a collider in the frame of the body that carries it, then turns the result into a
 * Box2D shape. Of does all the scaling and frame conversion, so degenerate and Build work on final
 * numbers.
 */
#include "platform/physics/FixtureShape.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Box2DConvert.h"

namespace Lumora::Platform {
namespace {

// Below this the simulator's polygon and mass computations break down.
constexpr float kMinExtent = 1e-3f;

}  // namespace

BodyPose BodyPose::Of(const Engine::Transform& transform) {
    return {transform.position().xy(), transform.rotation()};
}

FixtureShape FixtureShape::Of(const Engine::Collider2D& collider, const Engine::Transform& colliderTransform,
                              const BodyPose& body, bool sameObject) {
    const Engine::ColliderShape2D source = collider.shape();
    const Engine::Vec3 scale = colliderTransform.lossyScale();
    FixtureShape shape;
    shape.kind = source.kind;
    shape.trigger = collider.isTrigger;
    if (sameObject) {
        // The body already carries this object's rotation, so the angle stays 0 and the offset
        // needs only the scale.
        shape.center = {collider.offset.x * scale.x, collider.offset.y * scale.y};
    } else {
        const b2Transform bodyFrame(ToB2(body.position), b2Rot(ToRadians(body.rotation)));
        const Engine::Vec2 world = colliderTransform.TransformPoint(collider.offset).xy();
        // Goes through world space and back: with the body at (10, 0) turned 90 degrees, a
        // collider centre at (10, 2) becomes (2, 0).
        shape.center = FromB2(b2MulT(bodyFrame, ToB2(world)));
        shape.angle = ToRadians(colliderTransform.rotation() - body.rotation);
    }
    if (source.kind == Engine::ColliderShape2D::Kind::Box) {
        shape.halfSize = {std::abs(source.size.x * scale.x) / 2, std::abs(source.size.y * scale.y) / 2};
    } else {
        // A circle cannot stretch, so the larger scale wins: radius 1 under scale (2, -3) gives 3.
        shape.radius = std::abs(source.radius) * std::max(std::abs(scale.x), std::abs(scale.y));
    }
    return shape;
}

bool FixtureShape::degenerate() const {
    // Written as a negated comparison so that NaN counts as degenerate too.
    if (kind == Engine::ColliderShape2D::Kind::Circle) return !(radius >= kMinExtent);
    return !(halfSize.x >= kMinExtent && halfSize.y >= kMinExtent);
}

const b2Shape& FixtureShape::Build(b2PolygonShape& box, b2CircleShape& circle) const {
    if (kind == Engine::ColliderShape2D::Kind::Circle) {
        circle.m_p = ToB2(center);
        circle.m_radius = radius;
        return circle;
    }
    box.SetAsBox(halfSize.x, halfSize.y, ToB2(center), angle);
    return box;
}

}  // namespace Lumora::Platform
