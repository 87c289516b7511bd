/*
 * Creates the objects of a level scene and links them by pointer before they wake. The board
 * receives the pools, the HUD, the centre and the background, the scene object receives the board,
 * the HUD and the booster bar, and the returned struct points at the same objects.
 */
#include "game/scenes/BoardAssembly.h"

#include "game/common/BoardTemplates.h"
#include "game/common/FxPool.h"
#include "game/common/GameBoard.h"
#include "game/common/TilePool.h"
#include "game/scenes/GameScene.h"
#include "game/ui/BoosterBar.h"
#include "game/ui/GameUi.h"
#include "platform/engine/Engine.h"

namespace Lumora::Game::Scenes {

namespace BoardTemplates = Common::BoardTemplates;
using Common::FxPool;
using Common::GameBoard;
using Common::TilePool;

BoardAssembly BuildBoardAssembly() {
    using Engine::CreateGameObject;
    // Every object wakes once the whole tree is wired.
    Engine::ConstructionScope scope;
    BoardAssembly parts;
    parts.camera = &CreateGameObject("Main Camera").AddComponent<Engine::Camera>();
    Engine::GameObject& boardCenter = CreateGameObject("BoardCenter");
    Engine::GameObject& boardBackground = CreateGameObject("TileBoardBg");
    Engine::GameObject* tilePoolObject = Engine::Instantiate(BoardTemplates::kTilePool);
    Engine::GameObject* fxPoolObject = Engine::Instantiate(BoardTemplates::kFxPool);
    // A template that yields no object, or an object without the component, leaves this pointer
    // null, and the building goes on.
    parts.tilePool = tilePoolObject ? tilePoolObject->GetComponent<TilePool>() : nullptr;
    parts.fxPool = fxPoolObject ? fxPoolObject->GetComponent<FxPool>() : nullptr;
    parts.gameUi = &CreateGameObject("GameUi").AddComponent<UI::GameUi>();
    parts.boosterBar = &CreateGameObject("BoosterBar").AddComponent<UI::BoosterBar>();
    parts.gameScene = &CreateGameObject("GameScene").AddComponent<GameScene>();

    GameBoard& board = CreateGameObject("GameBoard").AddComponent<GameBoard>();
    board.gameUi = parts.gameUi;
    board.tilePool = parts.tilePool;
    board.fxPool = parts.fxPool;
    board.boardCenter = &boardCenter;
    board.tileBoardBg = &boardBackground;
    // This must be set before the construction scope ends: GameScene::Awake passes gameBoard to
    // SetGameBoard, which installs the board's callbacks.
    parts.gameScene->gameBoard = &board;
    parts.gameScene->gameUi = parts.gameUi;
    parts.gameScene->boosterBar = parts.boosterBar;
    parts.board = &board;
    return parts;
}

}  // namespace Lumora::Game::Scenes
