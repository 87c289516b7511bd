/*
 * Runs the loading animation as two endless routines that Start launches side by side, one for the
 * dots and one for the pictures. They share no timing, and each looks up its references again on
 * every step, skipping those that are null. MakeLoading builds the objects and connects them.
 */
#include "game/ui/Loading.h"

#include "game/ui/MapWidgets.h"
#include "platform/engine/Random.h"
#include "platform/engine/Tween.h"

namespace Lumora::Game::UI {

void Loading::Start() {
    StartRoutine(CycleDots());
    StartRoutine(CrossFadeLegs());
}

Engine::Routine Loading::CycleDots() {
    co_await Engine::Wait(num);
    // Runs for as long as the screen does; the routine ends with this behaviour.
    for (;;) {
        // Four steps of 0.2 seconds make a cycle of 0.8 seconds at the default step length.
        for (const char* dots : {".", "..", "...", ""}) {
            if (Engine::Text* text = loadingText.get()) text->text = dots;
            co_await Engine::Wait(num);
        }
    }
}

Engine::Routine Loading::CrossFadeLegs() {
    co_await Engine::WaitRealtime(0.01);
    // The two pictures swap roles every second. A fade takes 0.35 seconds by default and the rest
    // of the second is a hold, so waitTime should stay below 1. Tweens and waits both ignore the
    // time scale, which keeps them in step while the game is slowed or paused.
    for (bool firstFades = true;; firstFades = !firstFades) {
        Engine::Image* fading = (firstFades ? legs1 : legs2).get();
        Engine::Image* showing = (firstFades ? legs2 : legs1).get();
        if (fading) Engine::Tweens::AlphaTo(*fading, 0.5f, waitTime).SetIgnoreTimeScale();
        if (showing) Engine::Tweens::AlphaTo(*showing, 1.0f, waitTime).SetIgnoreTimeScale();
        co_await Engine::WaitRealtime(1.0);
    }
}

void Loading::EnableRandomLoadingObj() {
    // An empty list offers no index to draw, so randLoadingNum keeps its value.
    if (randLoadingObj.empty()) return;
    randLoadingNum = Engine::Random::Range(0, static_cast<int>(randLoadingObj.size()));
    for (std::size_t i = 0; i < randLoadingObj.size(); ++i) {
        if (Engine::GameObject* object = randLoadingObj[i].get()) {
            object->SetActive(static_cast<int>(i) == randLoadingNum);
        }
    }
}

Loading& MakeLoading(const char* name, Engine::GameObject* parent, Engine::Vec2 position) {
    Engine::GameObject& object = MakeRect(name, parent, position, {600, 300}).gameObject();
    auto& loading = object.AddComponent<Loading>();
    loading.legs1 = &MakeImage("Legs1", &object, "Game/RedCandy", {-70, 60}, {130, 130});
    loading.legs2 = &MakeImage("Legs2", &object, "Game/YellowCandy", {70, 60}, {130, 130});
    MakeWordLabel("LoadingWord", &object, "LoadingID", {-20, -80}, {400, 80}, 52, Engine::Color::White())
        .alignment = Engine::TextAnchor::MiddleRight;
    Engine::Text& dots =
        MakeValueLabel("LoadingText", &object, {230, -80}, {120, 80}, 52, Engine::Color::White());
    dots.alignment = Engine::TextAnchor::MiddleLeft;
    loading.loadingText = &dots;
    return loading;
}

}  // namespace Lumora::Game::UI
