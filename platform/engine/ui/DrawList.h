#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace Lumora::Engine {

// One thing to draw, in screen pixels (origin top-left). Strings point into the scene model and
// stay valid until the model changes.
struct DrawCommand {
    enum class Kind { Sprite, Solid, Text };
    Kind kind = Kind::Solid;
    const std::string* sprite = nullptr;
    const std::string* text = nullptr;
    Vec2 center;
    Vec2 size;           // unrotated width and height
    float rotation = 0;  // degrees, clockwise on screen
    bool flipX = false;
    Color color;
    // Filled images.
    bool filled = false;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    // Texts.
    float fontPixels = 0;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    bool bold = false;
    // Clip rectangle of the nearest masks, when any.
    bool clipped = false;
    Rect clip;
    // CommandHash of the finished command, kept by BuildDrawList because a drawn frame compares its
    // commands several times over; 0 on a command made elsewhere. A copy that is changed resets it.
    std::uint64_t hash = 0;
};

// Everything one frame shows, in drawing order: canvases behind the world, world sprites and
// particles by sorting order, then the other canvases.
struct DrawList {
    Color clearColor = Color::Black();
    std::vector<DrawCommand> commands;

    // Changes whenever what the frame shows changes; equal signatures need no redraw.
    std::uint64_t Signature() const;
};

// Identity of one command's appearance.
std::uint64_t CommandHash(const DrawCommand& command);
// Screen area a command may touch (conservative; clipped by its mask).
Rect CommandBounds(const DrawCommand& command, float screenWidth);

// Builds the frame of the live engine's scenes for the current Screen size.
void BuildDrawList(DrawList& out);

}  // namespace Lumora::Engine
