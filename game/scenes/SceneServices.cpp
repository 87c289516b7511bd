#include "game/scenes/SceneServices.h"

#include <string>

#include "platform/engine/Engine.h"

namespace Lumora::Game::Scenes {

void MakeSceneServices() {
    Engine::Engine& engine = Engine::Engine::Get();
    for (std::string_view name : {kTOBUMenuAdTemplate}) {
        // The object carries its template's name; one made by an earlier screen is still there.
        if (engine.HasTemplate(name) && !Engine::Find(name)) Engine::Instantiate(std::string(name));
    }
}

}  // namespace Lumora::Game::Scenes
