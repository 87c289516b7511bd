#pragma once

#include "platform/engine/Engine.h"

namespace Lumora::Game::Popups {

// The start popup and the coin shops: "Popups/StartGamePopup", "Popups/BuyLivesPopup",
// "Popups/BuyLivesPopup_new" and "Popups/BuyBoostersPopup".
void RegisterMapPopups(Engine::Engine& engine);

}  // namespace Lumora::Game::Popups
