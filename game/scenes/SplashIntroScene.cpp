#include "game/scenes/SplashIntroScene.h"

#include "core/AdjustCanvasToResolution.h"
#include "core/CoreTemplates.h"
#include "core/Transition.h"
#include "game/common/Loader.h"
#include "game/scenes/HomeScene.h"
#include "game/ui/Loading.h"
#include "game/ui/MapWidgets.h"
#include "game/ui/MenuWidgets.h"
#include "platform/engine/ui/Canvas.h"

namespace Lumora::Game::Scenes {
namespace {

namespace Widgets = UI::MenuWidgets;
using Engine::GameObject;

constexpr float kFadeTime = 0.6f;

void BuildSplashIntroScene() {
    Core::CreateAudioManagers();
    Engine::CreateGameObject("Loader").AddComponent<Common::Loader>();
    GameObject& canvas = Engine::CreateGameObject("Canvas");
    canvas.AddComponent<Engine::Canvas>();
    canvas.AddComponent<Core::AdjustCanvasToResolution>();
    Widgets::MakeStretched(&canvas, "Background").AddComponent<Engine::Image>().sprite = "UI/HomeBackground";
    UI::MakeImage("TitleName", &canvas, "UI/HomeTitle", {0, 380}, {940, 520}).preserveAspect = true;

    GameObject& loadingObject = UI::MakeRect("Loading", &canvas, {0, -420}, {600, 300}).gameObject();
    auto& loading = loadingObject.AddComponent<UI::Loading>();
    // Two candies that take turns to glow, and a word with counting dots.
    loading.legs1 = &UI::MakeImage("Legs1", &loadingObject, "Game/RedCandy", {-70, 60}, {130, 130});
    loading.legs2 = &UI::MakeImage("Legs2", &loadingObject, "Game/YellowCandy", {70, 60}, {130, 130});
    UI::MakeWordLabel("LoadingWord", &loadingObject, "LoadingID", {-20, -80}, {400, 80}, 52,
                      Engine::Color::White())
        .alignment = Engine::TextAnchor::MiddleRight;
    Engine::Text& dots =
        UI::MakeValueLabel("LoadingText", &loadingObject, {230, -80}, {120, 80}, 52, Engine::Color::White());
    dots.alignment = Engine::TextAnchor::MiddleLeft;
    loading.loadingText = &dots;

    auto& splash = Engine::CreateGameObject("SplashIntroScene").AddComponent<SplashIntroScene>();
    // The one place the launch order is set: a start-up step that runs before home goes here.
    splash.nextSceneName = std::string(kHomeScene);
}

}  // namespace

void SplashIntroScene::Start() {
    const std::string next = nextSceneName;
    Invoke(
        "LoadNextScene", [next] { Core::Transition::LoadLevel(next, kFadeTime, Engine::Color::Black()); },
        timeToLoadNextScene);
}

void RegisterSplashIntroScene(Engine::Engine& engine) {
    engine.RegisterScene(std::string(kSplashIntroScene), BuildSplashIntroScene);
}

}  // namespace Lumora::Game::Scenes
