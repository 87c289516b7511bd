/*
 * Works out where UI elements lie on the screen. FrameOf climbs from an object to its outermost
 * canvas, takes that canvas's frame and applies ChildFrame once per level on the way down, so each
 * transform builds on its parent's. Frames are computed afresh on each call, and hit tests and
 * bounds map through the resulting toScreen. A separate walk over the scenes lists root canvases
 * sorted by sortingOrder.
 */
#include "platform/engine/ui/UiLayout.h"

#include <algorithm>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/PartKinds.h"

namespace Lumora::Engine {
namespace {

// The defaults stretch an object without a RectTransform over its whole parent.
struct Layout {
    Vec2 anchorMin{0, 0};
    Vec2 anchorMax{1, 1};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{0, 0};
};

Layout LayoutOf(const GameObject& object) {
    if (const auto* rt = FindPart<RectTransform>(object, kPartRectTransform)) {
        return {rt->anchorMin, rt->anchorMax, rt->pivot, rt->sizeDelta};
    }
    return {};
}

Canvas* EnabledCanvas(const GameObject& object) {
    return FindPart<Canvas>(object, kPartCanvas);
}

}  // namespace

Rect ElementFrame::ScreenBounds() const {
    const Rect r = LocalRect();
    // All four corners are needed, because under rotation any of them can be the outermost.
    const Vec2 corners[4] = {toScreen.Apply(r.min()), toScreen.Apply({r.x + r.width, r.y}),
                             toScreen.Apply(r.max()), toScreen.Apply({r.x, r.y + r.height})};
    Vec2 lo = corners[0];
    Vec2 hi = corners[0];
    for (const Vec2& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool ElementFrame::Contains(Vec2 screen) const {
    // An element scaled to nothing (a button still folded away before it springs in) covers no point;
    // its inverse would send every point onto its pivot and it would take every tap.
    if (toScreen.a * toScreen.d - toScreen.b * toScreen.c == 0) return false;
    const Affine2D inverse = toScreen.Inverse();
    return LocalRect().Contains(inverse.Apply(screen));
}

ElementFrame CanvasFrame(const Canvas& canvas) {
    const float k = canvas.scaleFactor();
    const Vec2 size = canvas.size();
    ElementFrame frame;
    frame.size = size;
    // Canvas units have y up from the bottom edge; screen pixels have y down from the top.
    const float bottom = static_cast<float>(Screen::height()) - canvas.reservedBottomPixels();
    // Scales by k and flips y: with k = 2 and bottom = 1000, canvas y 100 lands at screen y 800.
    const Affine2D canvasToScreen{k, 0, 0, -k, 0, bottom};
    // Moves the frame's origin from the canvas corner to its centre.
    frame.toScreen = canvasToScreen * Affine2D::Translation(size * 0.5f);
    return frame;
}

ElementFrame ChildFrame(const ElementFrame& parent, const GameObject& child) {
    const Layout layout = LayoutOf(child);
    const Rect parentRect = parent.LocalRect();
    const Vec2 anchorLo{parentRect.x + layout.anchorMin.x * parent.size.x,
                        parentRect.y + layout.anchorMin.y * parent.size.y};
    const Vec2 anchorHi{parentRect.x + layout.anchorMax.x * parent.size.x,
                        parentRect.y + layout.anchorMax.y * parent.size.y};
    // In a parent 400 wide starting at -200, anchors 0.25 and 0.75 give -100 to 100, a span of
    // 200; a sizeDelta of 20 makes the width 220. Equal anchors give a span of 0, so sizeDelta
    // alone is the size.
    const Vec2 span = anchorHi - anchorLo;
    const Transform& t = child.transform();
    const Vec3 local = t.localPosition();
    // The local position is an offset from this point between the anchors: with a centred pivot
    // the example gives 0, so a local x of 10 puts the pivot at 10.
    const Vec2 reference{anchorLo.x + span.x * layout.pivot.x, anchorLo.y + span.y * layout.pivot.y};
    const Vec2 pivotPosition = reference + Vec2{local.x, local.y};

    ElementFrame frame;
    frame.size = span + layout.sizeDelta;
    frame.pivot = layout.pivot;
    const Vec3 scale = t.localScale();
    frame.toScreen =
        parent.toScreen * Affine2D::PlaceRotateScale(pivotPosition, t.localRotation(), {scale.x, scale.y});
    return frame;
}

Canvas* RootCanvasOf(const GameObject& object) {
    Canvas* root = nullptr;
    for (const GameObject* o = &object; o; o = o->parent()) {
        // Climbs on after a match, so the outermost canvas wins over nested ones.
        if (Canvas* c = EnabledCanvas(*o)) root = c;
    }
    return root;
}

namespace {

void CollectRootCanvases(const GameObject& object, std::vector<Canvas*>& out) {
    if (!object.activeSelf()) return;
    if (Canvas* canvas = EnabledCanvas(object)) {
        out.push_back(canvas);
        // Stops at the first canvas on a branch, so canvases nested inside it are not listed.
        return;
    }
    for (const auto& child : object.children()) CollectRootCanvases(*child, out);
}

}  // namespace

std::vector<Canvas*> RootCanvasesInDrawOrder() {
    std::vector<Canvas*> canvases;
    if (!Engine::Exists()) return canvases;
    Engine& engine = Engine::Get();
    for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()}) {
        for (const auto& root : scene->roots()) CollectRootCanvases(*root, canvases);
    }
    // The stable sort keeps ties in the order collected: active scene before persistent scene,
    // parents' earlier children first.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return canvases;
}

bool FrameOf(const GameObject& object, ElementFrame& out) {
    std::vector<const GameObject*> chain;
    const GameObject* rootObject = nullptr;
    for (const GameObject* o = &object; o; o = o->parent()) {
        chain.push_back(o);
        if (EnabledCanvas(*o)) rootObject = o;
    }
    // The output frame is left untouched when no canvas is found.
    if (!rootObject) return false;
    while (chain.back() != rootObject) chain.pop_back();
    out = CanvasFrame(*EnabledCanvas(*rootObject));
    // Starts one past the root canvas, whose frame is already in place. A nested canvas is laid
    // out like an ordinary child.
    for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it) out = ChildFrame(out, **it);
    return true;
}

}  // namespace Lumora::Engine
