#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Lumora::Engine {

// Something a canvas draws. A raycast target catches the pointer (whatever its alpha).
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    void SetAlpha(float alpha) { color.a = alpha; }
};

}  // namespace Lumora::Engine
