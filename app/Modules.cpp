#include "app/Modules.h"

#include "app/DevGallery.h"
#include "platform/engine/Engine.h"

namespace Lumora::App {

// One line per module; each module's Register function adds its scenes, templates and popups.
void RegisterAllModules(Engine::Engine& engine) {
    RegisterDevGallery(engine);
}

std::string StartScene(const Engine::Engine& engine) {
    for (const char* name : {"SplashScene", "HomeScene", kDevGalleryScene}) {
        if (engine.HasScene(name)) return name;
    }
    return kDevGalleryScene;
}

}  // namespace Lumora::App
