#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"

namespace Lumora::Core {

// A full-screen colour fade that loads a scene at its darkest point. It lives on an overlay canvas
// that survives the scene load and goes once the fade has ended.
class Transition : public Engine::Behaviour {
public:
    // Draws above every other canvas.
    static constexpr int kCanvasSortingOrder = 32000;

    static inline Engine::Ref<Engine::GameObject> canvasObject;
    Engine::Ref<Engine::GameObject> m_overlay;

    // Fades to `fadeColor` over duration / 2, loads `level`, fades back in over duration / 2.
    static void LoadLevel(std::string level, float duration, Engine::Color fadeColor);

    // The overlay's current opacity, for tools and tests.
    float overlayAlpha() const;

protected:
    void Awake() override;

private:
    void MakeCanvas();
    void SetOverlayAlpha(float alpha);
    Engine::Routine Fade(std::string level, float duration, Engine::Color fadeColor);

    // This fade's own canvas: a fade started meanwhile replaces `canvasObject`, not this.
    Engine::Ref<Engine::GameObject> canvas_;
};

}  // namespace Lumora::Core
