#pragma once

#include <functional>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace Lumora::Game::Scenes {

class GameScene;

// What another module adds to every level scene as it is built (the background, the tutorials): the
// scene controller and its UI canvas. Each module adds its part once, from its Register function.
using LevelScenePart = std::function<void(GameScene& scene, Engine::GameObject& canvas)>;
void AddLevelScenePart(LevelScenePart part);

// The level scene "GameScene": the board, its HUD and booster bar, the booster overlay, the pause
// button and the compliment, wired to the scene controller, which lays the chosen level out on its
// first frame.
void RegisterGameScene(Engine::Engine& engine);

}  // namespace Lumora::Game::Scenes
