#pragma once

#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/ui/RectTransform.h"

namespace Lumora::Engine {

class Canvas;
class GameObject;

// Where one UI element sits: the map from its own space (canvas units, y up, origin at its pivot)
// to screen pixels, and its unscaled size and pivot.
struct ElementFrame {
    Affine2D toScreen;
    Vec2 size;
    Vec2 pivot{0.5f, 0.5f};

    Rect LocalRect() const { return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; }
    // Axis-aligned bounds of the element on screen.
    Rect ScreenBounds() const;
    bool Contains(Vec2 screen) const;
};

// The frame of a root canvas: the whole screen.
ElementFrame CanvasFrame(const Canvas& canvas);
// The frame of `child` placed inside its parent's frame.
ElementFrame ChildFrame(const ElementFrame& parent, const GameObject& child);
// The outermost enabled canvas above (or on) `object`, or null when it is not UI.
Canvas* RootCanvasOf(const GameObject& object);
// Every outermost enabled canvas on an active object of the live engine, in drawing order
// (ascending sortingOrder; ties: the active scene's first, then hierarchy order).
std::vector<Canvas*> RootCanvasesInDrawOrder();
// The frame of any UI element, computed from its root canvas down. False when not under a canvas.
bool FrameOf(const GameObject& object, ElementFrame& out);

}  // namespace Lumora::Engine
