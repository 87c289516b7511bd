#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace Lumora::Engine {

// An orthographic camera: shows `orthographicSize` world units from the centre to the top edge.
// Screen positions are pixels with the origin at the top left.
class Camera : public Behaviour {
public:
    float orthographicSize = 5;
    Color backgroundColor = Color::Black();

    // The camera drawing the world: the most recently enabled one.
    static Camera* main();

    Vec3 ScreenToWorldPoint(Vec2 screen) const;
    Vec2 WorldToScreenPoint(Vec3 world) const;
    float aspect() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Lumora::Engine
