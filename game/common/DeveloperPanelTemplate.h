#pragma once

#include <string_view>

#include "platform/engine/GameObject.h"

namespace Lumora::Game::Common {

inline constexpr std::string_view DeveloperPanelTemplateName = "DeveloperPanel";
// Coins one press of the panel's coins button grants.
inline constexpr int DeveloperPanelCoins = 1000;

// A column of labelled buttons wired to a DummyScript_TOBU_1; place it under a canvas. Its scratch
// card field is left for the scene to set.
Engine::GameObject& BuildDeveloperPanel(Engine::GameObject* parent);

}  // namespace Lumora::Game::Common
