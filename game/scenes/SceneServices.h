#pragma once

#include <string_view>

namespace Lumora::Game::Scenes {

// Services of the meta game that every match-3 screen needs and that stay for the run once made:
// the back key with its quit prompt and the menu ad. Built by their module; the screens only make
// them by name.
inline constexpr std::string_view kTOBUMenuAdTemplate = "TOBUMenuAd";

// Makes each registered service a screen needs that does not exist yet.
void MakeSceneServices();

}  // namespace Lumora::Game::Scenes
