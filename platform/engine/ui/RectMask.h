#pragma once

#include "platform/engine/Component.h"

namespace Lumora::Engine {

// Clips the drawing and the pointer hits of everything below it to its rectangle's screen bounds
// (a scroll view's viewport, say).
class RectMask : public Component {};

}  // namespace Lumora::Engine
