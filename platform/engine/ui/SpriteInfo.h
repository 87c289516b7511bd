#pragma once

#include <memory>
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

// Pictures that arrive while the game runs (downloaded promotions), kept in memory. Each one gets a
// name of its own ("Runtime/<stem>/<n>"), never reused, so a texture drawn from an earlier picture
// can never stand for a newer one. The bytes must have passed CheckPicture.
std::string AddRuntimeSprite(std::string_view stem, std::string bytes, Vec2 size);
void RemoveRuntimeSprite(std::string_view sprite);
// The encoded bytes of a runtime sprite, or null for any other name.
std::shared_ptr<const std::string> RuntimeSpriteBytes(std::string_view sprite);

}  // namespace Lumora::Engine
