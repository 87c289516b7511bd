#pragma once

#include <string>

#include "platform/engine/ui/Graphic.h"

namespace Lumora::Engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A label laid out inside the element's rectangle. Font size is in canvas units. With `wrap`,
// lines break at the rectangle's width; otherwise each line runs on. Labels do not catch the
// pointer by default, so a label on a button lets the press through to the button.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 40;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    bool bold = false;
};

}  // namespace Lumora::Engine
