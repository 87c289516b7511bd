#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/ScrollRect.h"

namespace Lumora::Game::UI {

// Keeps the scroll content's children that lie outside the view from being drawn, so a long map costs
// what its visible part costs. They stay active (their behaviours run and tests still find them);
// only their drawing is switched off, through a CanvasGroup on each.
class ScrollContentCulling : public Engine::Behaviour {
public:
    Engine::Ref<Engine::ScrollRect> scrollRect;
    // Canvas units beyond the view's edges that are still drawn.
    float margin = 120;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void Cull();

    float lastContentY_ = 0;
    bool culled_ = false;
};

}  // namespace Lumora::Game::UI
