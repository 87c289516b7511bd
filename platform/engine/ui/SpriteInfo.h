#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"

namespace Lumora::Engine {

// Sprites are picture files under the resource folder "sprites/": "Game/RedCandy" is
// sprites/Game/RedCandy.svg, or .png when there is no SVG.

// The file of a sprite, or nothing when it has none (or the name could leave the folder).
std::optional<std::string> SpriteFile(std::string_view sprite);
bool SpriteExists(std::string_view sprite);
// The size in pixels the picture declares (an SVG's width and height, a PNG's header), or nothing
// when it is missing or unreadable. Results are cached.
std::optional<Vec2> SpriteNativeSize(std::string_view sprite);

}  // namespace Lumora::Engine
