#pragma once

#include <vector>

#include "platform/engine/Engine.h"

namespace Lumora::Game::Scenes {

// The level numbers of the level files in the resources' "Levels" folder, in order.
std::vector<int> LevelFileNumbers();

// Registers "LevelScene" and the avatar template it places.
void RegisterLevelScene(Engine::Engine& engine);

}  // namespace Lumora::Game::Scenes
