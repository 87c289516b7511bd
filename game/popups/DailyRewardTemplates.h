#pragma once

#include "platform/engine/Engine.h"

namespace Lumora::Game::Popups {

// The daily-bonus popup, the prize wheel and the wheel's prize popup.
void RegisterDailyRewardPopups(Engine::Engine& engine);

}  // namespace Lumora::Game::Popups
