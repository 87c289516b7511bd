#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/PhysicsComponent.h"

namespace Lumora::Engine {

class Rigidbody2D;

// Ties the Rigidbody2D on its own object to `connectedBody`, or to a fixed point in the world when
// that is null. A joint whose connected body has been destroyed stops acting: what it held falls
// free (cutting a rope). Anchors are points in the local space of each object's transform.
class Joint2D : public PhysicsComponent {
public:
    Ref<Rigidbody2D> connectedBody;
    Vec2 anchor;
    // On the connected body; a world point when there is none.
    Vec2 connectedAnchor;
    // Places the connected anchor where the anchor is when the joint forms (written back here).
    bool autoConfigureConnectedAnchor = true;
    // Whether the two joined bodies still collide with each other.
    bool enableCollision = false;

    // The body on this object that the joint moves; the joint waits while there is none.
    Rigidbody2D* attachedRigidbody() const;

protected:
    Joint2D() = default;
};

struct JointMotor2D {
    float motorSpeed = 0;  // degrees per second
    float maxMotorTorque = 10000;

    friend bool operator==(const JointMotor2D&, const JointMotor2D&) = default;
};

// Relative rotation range in degrees.
struct JointAngleLimits2D {
    float min = 0;
    float max = 359;

    friend bool operator==(const JointAngleLimits2D&, const JointAngleLimits2D&) = default;
};

// Pins the two anchors together; the bodies turn freely about them (rope links, wheels).
class HingeJoint2D final : public Joint2D {
public:
    bool useMotor = false;
    JointMotor2D motor;
    bool useLimits = false;
    JointAngleLimits2D limits;
};

// Keeps the two anchors `distance` apart, or at most that far with `maxDistanceOnly` (a rope).
// Its connected anchor is set by hand by default (the connected body's origin), since one placed
// on the anchor would leave nothing to keep apart.
class DistanceJoint2D final : public Joint2D {
public:
    DistanceJoint2D() { autoConfigureConnectedAnchor = false; }

    float distance = 1;
    // Takes the distance the anchors have when the joint forms (written back here).
    bool autoConfigureDistance = true;
    bool maxDistanceOnly = false;
};

}  // namespace Lumora::Engine
