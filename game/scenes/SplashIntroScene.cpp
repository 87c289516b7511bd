/*
 * Puts up the title screen and leaves it after a short wait. Registering ties the builder to the
 * scene's name; the builder makes the audio managers, the loader and the canvas with its pictures,
 * and last the component whose Start schedules the move. Start reads the next scene's name from
 * that component, so the name has to be set before Start runs.
 */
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

    UI::MakeLoading("Loading", &canvas, {0, -420});

    auto& splash = Engine::CreateGameObject("SplashIntroScene").AddComponent<SplashIntroScene>();
    // The one place the launch order is set: the start-up scene goes on to home.
    splash.nextSceneName = std::string(kStartupScene);
}

}  // namespace

void SplashIntroScene::Start() {
    // The delayed call owns a copy of the name, so the target is fixed here and a later change of
    // the field has no effect.
    const std::string next = nextSceneName;
    Invoke(
        "LoadNextScene", [next] { Core::Transition::LoadLevel(next, kFadeTime, Engine::Color::Black()); },
        timeToLoadNextScene);
}

void RegisterSplashIntroScene(Engine::Engine& engine) {
    engine.RegisterScene(std::string(kSplashIntroScene), BuildSplashIntroScene);
}

}  // namespace Lumora::Game::Scenes
