#pragma once

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"

namespace Lumora::Game::Common {
class FxPool;
class GameBoard;
class TilePool;
}  // namespace Lumora::Game::Common
namespace Lumora::Game::UI {
class BoosterBar;
class GameUi;
}  // namespace Lumora::Game::UI

namespace Lumora::Game::Scenes {

class GameScene;

// The objects of a level scene that the board works with, wired to each other.
struct BoardAssembly {
    Engine::Camera* camera = nullptr;
    Common::TilePool* tilePool = nullptr;
    Common::FxPool* fxPool = nullptr;
    Common::GameBoard* board = nullptr;
    UI::GameUi* gameUi = nullptr;
    UI::BoosterBar* boosterBar = nullptr;
    Scenes::GameScene* gameScene = nullptr;
};

// Builds a camera, the board centre and background panel, both pool trees, the board and the display
// and scene objects it calls, in the active scene. The board templates must be registered. The pools
// are not filled yet: the scene start calls InitializeObjectPools, then LoadLevel.
BoardAssembly BuildBoardAssembly();

}  // namespace Lumora::Game::Scenes
