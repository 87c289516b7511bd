#include "core/AdjustCanvasToResolution.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/ui/Canvas.h"

namespace Lumora::Core {

void AdjustCanvasToResolution::Awake() {
    auto* canvas = gameObject().GetComponent<Engine::Canvas>();
    if (!canvas || !source_) return;
    canvas->matchWidthOrHeight = source_(Engine::Screen::width(), Engine::Screen::height());
}

}  // namespace Lumora::Core
