/*
 * Covers a scene change with a colour overlay. LoadLevel makes a new object with a canvas of its
 * own, hangs the object under that canvas and starts Fade on it. Fade raises the overlay's alpha
 * to 1, loads the scene, lowers the alpha to 0 and destroys the canvas. MakeCanvas has to run
 * before Fade, which uses canvas_ as the overlay's parent.
 */
#include "core/Transition.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"

namespace Lumora::Core {

using Engine::GameObject;

void Transition::Awake() {
    MakeCanvas();
}

void Transition::MakeCanvas() {
    // Awake and LoadLevel both call this, in either order; whichever comes second must not make
    // another canvas.
    if (canvas_) return;
    GameObject& object = Engine::CreateGameObject("TransitionCanvas");
    auto& canvas = object.AddComponent<Engine::Canvas>();
    canvas.sortingOrder = kCanvasSortingOrder;
    Engine::DontDestroyOnLoad(object);
    canvas_ = &object;
    canvasObject = &object;
}

void Transition::LoadLevel(std::string level, float duration, Engine::Color fadeColor) {
    GameObject& object = Engine::CreateGameObject("Transition");
    auto& transition = object.AddComponent<Transition>();
    transition.MakeCanvas();  // Awake may wait for a construction scope to close
    object.SetParent(transition.canvas_.get(), false);
    object.SetAsLastSibling();
    transition.StartRoutine(transition.Fade(std::move(level), duration, fadeColor));
}

// Reads 0 while there is no overlay or it has no CanvasGroup.
float Transition::overlayAlpha() const {
    GameObject* overlay = m_overlay.get();
    auto* group = overlay ? overlay->GetComponent<Engine::CanvasGroup>() : nullptr;
    return group ? group->alpha : 0.0f;
}

void Transition::SetOverlayAlpha(float alpha) {
    GameObject* overlay = m_overlay.get();
    if (auto* group = overlay ? overlay->GetComponent<Engine::CanvasGroup>() : nullptr) group->alpha = alpha;
}

Engine::Routine Transition::Fade(std::string level, float duration, Engine::Color fadeColor) {
    Engine::RectTransform& rect = Engine::CreateUiObject("Overlay", canvas_.get());
    rect.pivot = {0.5f, 0.5f};
    rect.transform().SetLocalScale(Engine::Vec3::One());
    rect.StretchToParent();
    GameObject& overlay = rect.gameObject();
    overlay.AddComponent<Engine::Image>().color = fadeColor;
    // Starting at 0 keeps the colour from showing before the first step.
    overlay.AddComponent<Engine::CanvasGroup>().alpha = 0;
    gameObject().SetAsLastSibling();  // the overlay comes first under the canvas
    m_overlay = &overlay;

    const float halfDuration = duration * 0.5f;
    float time = 0;
    while (time < halfDuration) {
        time += Engine::Time::deltaTime();
        // With duration 1, frames of 0.2 s give 0.4, 0.8, then 1, as the clamp cuts 0.6 / 0.5. A
        // duration of 0 skips both loops, so nothing divides by zero.
        SetOverlayAlpha(std::clamp(time / halfDuration, 0.0f, 1.0f));
        co_await Engine::EndOfFrame();
    }
    SetOverlayAlpha(1);
    // Lets a frame end fully covered before the load.
    co_await Engine::EndOfFrame();

    Engine::Engine::Get().LoadSceneNow(level);

    time = 0;
    while (time < halfDuration) {
        time += Engine::Time::deltaTime();
        SetOverlayAlpha(1 - std::clamp(time / halfDuration, 0.0f, 1.0f));
        co_await Engine::EndOfFrame();
    }
    SetOverlayAlpha(0);
    co_await Engine::EndOfFrame();

    if (GameObject* canvas = canvas_.get()) Engine::Destroy(*canvas);
}

}  // namespace Lumora::Core
