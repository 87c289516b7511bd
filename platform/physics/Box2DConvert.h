/*
 * Converts vectors and angles between the engine and Box2D; lengths pass unscaled, while angles
 * change between degrees and radians.
 */
#pragma once

#include <box2d/box2d.h>

#include "platform/engine/Math.h"

namespace Lumora::Platform {

inline b2Vec2 ToB2(Engine::Vec2 v) {
    return {v.x, v.y};
}
inline Engine::Vec2 FromB2(b2Vec2 v) {
    return {v.x, v.y};
}
inline float ToRadians(float degrees) {
    return degrees * Engine::kDegToRad;
}
inline float ToDegrees(float radians) {
    return radians / Engine::kDegToRad;
}

}  // namespace Lumora::Platform
