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
    // Lays out between the screen's reserved edges (Screen::SetReservedEdges), so nothing of it
    // hides under a banner; off for what is drawn in those strips.
    bool keepsClearOfReservedEdges = true;

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // The size in canvas units of the part of the screen the canvas lays out in.
    Vec2 size() const;
    // Screen pixels kept clear at the top and at the bottom.
    float reservedTopPixels() const;
    float reservedBottomPixels() const;
    bool isRootCanvas() const;

protected:
    void OnEnable() override;
};

}  // namespace Lumora::Engine
