#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Lumora::Engine {

class Canvas;

// An axis-aligned rectangle: `x`, `y` is the minimum corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool Overlaps(const Rect& o) const {
        return x <= o.x + o.width && o.x <= x + width && y <= o.y + o.height && o.y <= y + height;
    }
    // The common part (empty, at the nearest corner, when there is none) and the enclosing box.
    static Rect Intersection(const Rect& a, const Rect& b);
    static Rect Union(const Rect& a, const Rect& b);
    friend bool operator==(const Rect&, const Rect&) = default;
};

// A 2D affine map: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine2D Inverse() const;
    friend Affine2D operator*(const Affine2D& outer, const Affine2D& inner);
    static Affine2D Translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    // Translate to `origin`, rotate by `degrees` (counter-clockwise), scale by `scale`.
    static Affine2D PlaceRotateScale(Vec2 origin, float degrees, Vec2 scale);
};

// Layout of a UI element inside its parent, in canvas units with y pointing up. The element's
// anchored position is its transform's local position, so tweens that move local positions move
// UI elements in canvas units; its local scale and rotation apply about the pivot.
//
// An object under a canvas without a RectTransform stretches over its parent.
class RectTransform : public Component {
public:
    // Fractions of the parent's rectangle; (0, 0) is its bottom-left corner.
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    // The point of this rectangle that sits at the anchored position, as a fraction of its size.
    Vec2 pivot{0.5f, 0.5f};
    // Size beyond the distance between the anchors (its whole size when the anchors meet).
    Vec2 sizeDelta{100, 100};

    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 position);

    // Sets sizeDelta so that the rectangle has this size with the current anchors.
    void SetSize(Vec2 size);
    // Anchors at the parent's corners, no offset: covers the parent exactly.
    void StretchToParent();

    // Size in canvas units (before scaling by this and parent transforms).
    Vec2 size() const;
    // The rectangle in its own space, relative to the pivot.
    Rect rect() const;

    // The canvas this element is drawn on (the outermost one above it), or null.
    Canvas* canvas() const;
    // Map from this element's own space (relative to the pivot) to screen pixels (top-left origin).
    Affine2D LocalToScreen() const;
    // Bounding box on screen in pixels, origin top-left.
    Rect ScreenRect() const;
    bool ContainsScreenPoint(Vec2 screen) const;
    // A screen point in this element's own space (relative to the pivot, canvas units, y up).
    Vec2 ScreenToLocalPoint(Vec2 screen) const;
};

// Creates an object with a RectTransform (the usual way to make a UI element).
class GameObject;
RectTransform& CreateUiObject(const char* name, GameObject* parent);

}  // namespace Lumora::Engine
