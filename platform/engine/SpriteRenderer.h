#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Lumora::Engine {

// A sprite drawn in the world, centred on its object, `size` world units across before scaling.
// Higher sorting orders draw on top; equal orders draw in hierarchy order.
class SpriteRenderer : public Component {
public:
    std::string sprite;  // resource path, "Game/RedCandy"
    Color color = Color::White();
    int sortingOrder = 0;
    Vec2 size{1, 1};
    bool flipX = false;
};

}  // namespace Lumora::Engine
