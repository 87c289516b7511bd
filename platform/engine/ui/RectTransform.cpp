/*
 * Implements the UI's rectangle and affine arithmetic and answers a RectTransform's layout
 * questions. Size, screen bounds and hit tests ask FrameOf afresh on each call, with a fallback
 * when it yields no frame. Position lives in the transform, while size is held as sizeDelta
 * relative to the anchors.
 */
#include "platform/engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/UiLayout.h"

namespace Lumora::Engine {

// Spans 0..10 and 20..30 give x0 = 20 and x1 = 10, and the width is clamped to 0.
Rect Rect::Intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Empty rectangles count as well: a default Rect stretches the result to the origin.
Rect Rect::Union(const Rect& a, const Rect& b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

Affine2D Affine2D::Inverse() const {
    const float det = a * d - b * c;
    // A map flattened by a zero scale has no inverse; the zero map sends every point to (0, 0)
    // instead of dividing by zero.
    if (det == 0) return {0, 0, 0, 0, 0, 0};
    const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Affine2D operator*(const Affine2D& o, const Affine2D& i) {
    return {o.a * i.a + o.c * i.b, o.b * i.a + o.d * i.b,          o.a * i.c + o.c * i.d,
            o.b * i.c + o.d * i.d, o.a * i.tx + o.c * i.ty + o.tx, o.b * i.tx + o.d * i.ty + o.ty};
}

// Scale applies before rotation: at 90 degrees with scale (2, 1), the x axis maps to (0, 2). Zero
// degrees skips the trigonometry and stays exact.
Affine2D Affine2D::PlaceRotateScale(Vec2 origin, float degrees, Vec2 scale) {
    float cs = 1, sn = 0;
    if (degrees != 0) {
        cs = std::cos(degrees * kDegToRad);
        sn = std::sin(degrees * kDegToRad);
    }
    return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, origin.x, origin.y};
}

Vec2 RectTransform::anchoredPosition() const {
    return transform().localPosition().xy();
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
    const float z = transform().localPosition().z;
    transform().SetLocalPosition({position.x, position.y, z});
}

Vec2 RectTransform::size() const {
    ElementFrame frame;
    if (FrameOf(gameObject(), frame)) return frame.size;
    return sizeDelta;
}

// With anchors 300 apart and a sizeDelta of 20 the size is 320; asking for 200 gives 20 + (200 -
// 320) = -100.
void RectTransform::SetSize(Vec2 wanted) {
    const Vec2 current = size();
    sizeDelta = sizeDelta + (wanted - current);
}

void RectTransform::StretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    SetAnchoredPosition({0, 0});
}

// A centred pivot and a size of 100 by 40 give {-50, -20, 100, 40}.
Rect RectTransform::rect() const {
    const Vec2 s = size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Canvas* RectTransform::canvas() const {
    return RootCanvasOf(gameObject());
}

// Without a frame this is the identity, so ScreenToLocalPoint then returns the screen point
// unchanged.
Affine2D RectTransform::LocalToScreen() const {
    ElementFrame frame;
    return FrameOf(gameObject(), frame) ? frame.toScreen : Affine2D{};
}

Rect RectTransform::ScreenRect() const {
    ElementFrame frame;
    return FrameOf(gameObject(), frame) ? frame.ScreenBounds() : Rect{};
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    ElementFrame frame;
    return FrameOf(gameObject(), frame) && frame.Contains(screen);
}

Vec2 RectTransform::ScreenToLocalPoint(Vec2 screen) const {
    return LocalToScreen().Inverse().Apply(screen);
}

RectTransform& CreateUiObject(const char* name, GameObject* parent) {
    GameObject& object = CreateGameObject(name, parent);
    return object.AddComponent<RectTransform>();
}

}  // namespace Lumora::Engine
