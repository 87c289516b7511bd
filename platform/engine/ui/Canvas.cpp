/*
 * Maps canvas units to screen pixels. The scale and the layout size both take the reserved strips
 * off the screen height, so they agree on the area. Enabling a canvas also makes sure the event
 * system is installed.
 */
#include "platform/engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/ui/EventSystem.h"

namespace Lumora::Engine {

float Canvas::scaleFactor() const {
    const float w = static_cast<float>(std::max(1, Screen::width()));
    // A canvas clear of the reserved edges scales as on a screen that much shorter.
    const float h =
        std::max(1.0f, static_cast<float>(Screen::height()) - reservedTopPixels() - reservedBottomPixels());
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Logs let doubling and halving cancel: a width ratio of 2 and a height ratio of 0.5 give 1
    // and -1, so a match of 0.5 yields a scale of 1.
    const float logWidth = std::log2(w / std::max(1.0f, referenceResolution.x));
    const float logHeight = std::log2(h / std::max(1.0f, referenceResolution.y));
    return std::exp2(Lerp(logWidth, logHeight, match));
}

Vec2 Canvas::size() const {
    const float k = scaleFactor();
    const float height = static_cast<float>(Screen::height()) - reservedTopPixels() - reservedBottomPixels();
    return {static_cast<float>(Screen::width()) / k, std::max(1.0f, height) / k};
}

float Canvas::reservedTopPixels() const {
    return keepsClearOfReservedEdges ? Screen::reservedTop() * static_cast<float>(Screen::width()) / 1080.0f
                                     : 0;
}

float Canvas::reservedBottomPixels() const {
    return keepsClearOfReservedEdges
               ? Screen::reservedBottom() * static_cast<float>(Screen::width()) / 1080.0f
               : 0;
}

bool Canvas::isRootCanvas() const {
    // Starts at the parent and skips disabled canvases, so a nested canvas counts as a root while
    // those above it are disabled.
    for (const GameObject* o = gameObject().parent(); o; o = o->parent()) {
        const Canvas* c = o->GetComponent<Canvas>();
        if (c && c->enabled()) return false;
    }
    return true;
}

void Canvas::OnEnable() {
    EventSystem::EnsureInstalled();
}

}  // namespace Lumora::Engine
