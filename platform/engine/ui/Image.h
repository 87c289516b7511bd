#pragma once

#include <string>

#include "platform/engine/ui/Graphic.h"

namespace Lumora::Engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A sprite (or a plain colour when `sprite` is empty) stretched over the element's rectangle.
//
// Filled images show the part `fillAmount` (0..1) of the picture. fillOrigin: Horizontal 0 left,
// 1 right; Vertical 0 bottom, 1 top; Radial360 0 bottom, 1 right, 2 top, 3 left.
class Image : public Graphic {
public:
    std::string sprite;  // resource path, "Game/RedCandy"
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    int fillOrigin = 0;
    bool fillClockwise = true;
    // Keeps the picture's aspect ratio inside the rectangle.
    bool preserveAspect = false;

    // Sizes the rectangle to the picture's own size (1 canvas unit per picture pixel).
    void SetNativeSize();
};

}  // namespace Lumora::Engine
