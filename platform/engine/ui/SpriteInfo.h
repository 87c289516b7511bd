#pragma once

#include <optional>
#include <string_view>

#include "platform/engine/Math.h"

namespace Lumora::Engine {

// The size in pixels a sprite resource declares (an SVG's width and height, a PNG's header), or
// nothing when the sprite is missing or unreadable. Results are cached.
std::optional<Vec2> SpriteNativeSize(std::string_view sprite);
// Whether a sprite resource exists, as SVG or PNG.
bool SpriteExists(std::string_view sprite);

}  // namespace Lumora::Engine
