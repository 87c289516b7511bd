/*
 * Joins the modules to the engine at start-up and answers which scenes exist. RegisterAllModules
 * has to run before StartScene or SceneNamesText, since both ask the engine for what has been
 * registered.
 */
#include "app/Modules.h"

#include <vector>

#include "app/DevGallery.h"
#include "core/BaseScene.h"
#include "core/CoreModule.h"
#include "core/FrameworkDemo.h"
#include "game/GameModule.h"
#include "platform/engine/Engine.h"
#include "platform/headless/SceneDump.h"
#include "services/MetaModule.h"
#include "tutorials/TutorialsModule.h"

namespace Lumora::App {
namespace {

// The pointers are borrowed from the scenes' popup lists, so use them before those lists change.
// Empty entries are skipped.
std::vector<const Engine::GameObject*> OpenPopups() {
    std::vector<const Engine::GameObject*> popups;
    for (const Core::BaseScene* scene : Engine::Engine::Get().FindObjectsOfType<Core::BaseScene>()) {
        for (const auto& popup : scene->currentPopups) {
            if (popup) popups.push_back(popup.get());
        }
    }
    return popups;
}

}  // namespace

// One line per module; each module's Register function adds its scenes, templates and popups.
void RegisterAllModules(Engine::Engine& engine) {
    Core::RegisterCoreModule();
    Game::RegisterGameModule(engine);
    Services::RegisterMetaModule(engine);
    Tutorials::RegisterTutorialsModule(engine);
    RegisterDevGallery(engine);

    const Core::FrameworkDemoActions actions = Core::MakeFrameworkDemoActions();
    // Filled by position: all the members have the same type, so reordering GalleryHooks would
    // swap actions without a compile error.
    SetGalleryHooks({actions.openStackedPopups, actions.sceneFade, actions.playSound});
    Platform::SetOpenPopupsProvider(OpenPopups);
}

std::string StartScene(const Engine::Engine& engine) {
    for (const char* name : {"SplashIntroScene", "HomeScene", kDevGalleryScene}) {
        if (engine.HasScene(name)) return name;
    }
    // Returned even when the gallery is not registered, so the caller still gets a name.
    return kDevGalleryScene;
}

std::string SceneNamesText(const Engine::Engine& engine) {
    std::string text;
    for (const std::string& name : engine.SceneNames()) {
        if (!text.empty()) text += ", ";
        text += name;
    }
    return text;
}

}  // namespace Lumora::App
