#pragma once

#include <vector>

#include "platform/engine/Math.h"

namespace Lumora::Engine {

class Collider2D;
class Rigidbody2D;
class GameObject;

struct ContactPoint2D {
    Vec2 point;
    Vec2 normal;  // unit, pointing from the other collider towards the receiving one
};

// What a behaviour receives when its object's collider starts or stops touching another. The
// pointers are valid during the call only.
struct Collision2D {
    Collider2D* collider = nullptr;     // the other object's collider
    Rigidbody2D* rigidbody = nullptr;   // its body, null when it is static
    Collider2D* ownCollider = nullptr;  // the receiving object's collider
    Rigidbody2D* ownRigidbody = nullptr;
    std::vector<ContactPoint2D> contacts;  // where they first touched; empty on exit
    Vec2 relativeVelocity;                 // the other's velocity minus the receiver's, at first touch

    GameObject& gameObject() const;  // the other object
};

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point;
    Vec2 normal;  // of the surface hit; zero for a zero-length ray
    float distance = 0;

    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace Lumora::Engine
