/*
 * Registers builders for the game manager object and the developer panel under their template
 * names, so both can later be created by name.
 */
#include "game/common/GameManagerTemplates.h"

#include <string>

#include "game/common/CoinsSystem.h"
#include "game/common/DeveloperPanelTemplate.h"
#include "game/common/LivesSystem.h"
#include "game/common/VediveVuravManager.h"

namespace Lumora::Game::Common {

void RegisterGameManagerTemplates(Engine::Engine& engine) {
    // The builder keeps a reference to engine, which must therefore outlive every use of the
    // template. Each run creates a new object under the given parent, with the manager, lives and
    // coins components on it.
    engine.RegisterTemplate(std::string(VediveVuravManager::TemplateName),
                            [&engine](Engine::GameObject* parent) -> Engine::GameObject& {
                                Engine::GameObject& object = engine.CreateObject(
                                    std::string(VediveVuravManager::TemplateName), parent);
                                object.AddComponent<VediveVuravManager>();
                                object.AddComponent<LivesSystem>();
                                object.AddComponent<CoinsSystem>();
                                return object;
                            });
    engine.RegisterTemplate(std::string(DeveloperPanelTemplateName), BuildDeveloperPanel);
}

}  // namespace Lumora::Game::Common
