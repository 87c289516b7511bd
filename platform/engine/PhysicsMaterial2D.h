#pragma once

namespace Lumora::Engine {

// Surface of a collider. Contacts mix two materials: friction by geometric mean, bounciness by maximum.
struct PhysicsMaterial2D {
    float friction = 0.4f;
    float bounciness = 0;

    friend bool operator==(const PhysicsMaterial2D&, const PhysicsMaterial2D&) = default;
};

}  // namespace Lumora::Engine
