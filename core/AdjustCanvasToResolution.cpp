/*
 * Applies one shared scaling function to canvases from two directions: each component asks for it
 * in Awake, and installing a source runs it over the components found at that moment, so either
 * may come first.
 */
#include "core/AdjustCanvasToResolution.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/ui/Canvas.h"

namespace Lumora::Core {

void AdjustCanvasToResolution::SetScalingSource(ScalingSource source) {
    source_ = std::move(source);
    // Clearing the source leaves the canvases with the match they last got.
    if (!source_) return;
    for (AdjustCanvasToResolution* adjuster :
         Engine::Engine::Get().FindObjectsOfType<AdjustCanvasToResolution>(true))
        adjuster->Apply();
}

void AdjustCanvasToResolution::Awake() {
    Apply();
}

void AdjustCanvasToResolution::Apply() {
    auto* canvas = gameObject().GetComponent<Engine::Canvas>();
    if (!canvas || !source_) return;
    canvas->matchWidthOrHeight = source_(Engine::Screen::width(), Engine::Screen::height());
}

}  // namespace Lumora::Core
