#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Lumora::Engine {

// A surface for UI elements: it covers the screen and scales its reference resolution to the
// screen's size. matchWidthOrHeight 0 keeps the reference width, 1 the reference height; values
// between blend the two (in log space, so 0.5 favours neither).
//
// Only the outermost canvas of a tree draws and sorts; a canvas inside another acts as a plain
// element of it. Canvases draw in ascending sortingOrder, ties in hierarchy order.
class Canvas : public Component {
public:
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;
    int sortingOrder = 0;
    // Drawn after the world (the usual), or before it as a background.
    bool renderAboveWorld = true;

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // The screen's size in canvas units.
    Vec2 size() const;
    bool isRootCanvas() const;

protected:
    void OnEnable() override;
};

}  // namespace Lumora::Engine
