#pragma once

#include "platform/engine/Engine.h"

namespace Lumora::Game::Common {

// The game manager's template (VediveVuravManager::TemplateName), which every Loader instantiates,
// and the developer panel (DeveloperPanelTemplateName) for test scenes.
void RegisterGameManagerTemplates(Engine::Engine& engine);

}  // namespace Lumora::Game::Common
