#include "game/scenes/GameScene.h"

#include "game/common/GameBoard.h"
#include "game/common/GameplayConstants.h"
#include "game/common/LivesSystem.h"
#include "game/common/VediveVuravManager.h"
#include "game/popups/RegenLevelPopup.h"
#include "game/ui/BoosterBar.h"
#include "game/ui/GameUi.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace Lumora::Game::Scenes {

using Common::GameplayConstants;
using Common::LevelOutcome;

void GameScene::Awake() {
    instance = this;
    SetGameBoard(gameBoard.get());
}

void GameScene::OnDestroy() {
    if (instance.get() == this) instance = {};
}

void GameScene::Update() {
    if (!gameStarted || gameFinished || !OpenPopups().empty()) return;
    Common::GameBoard* board = gameBoard.get();
    if (!board) return;
    Common::BoosterButton* armed = boosterMode ? currentBoosterButton.get() : nullptr;
    if (!armed) {
        board->HandleInput();
    } else if (armed->boosterType == Common::BoosterType::Switch) {
        board->HandleSwitchBoosterInput(*armed);
    } else {
        board->HandleBoosterInput(*armed);
    }
}

namespace {

// A hook the board calls into the scene; the board may outlive the scene, and the hook then does nothing.
template <class Action>
auto SceneHook(GameScene& scene, Action action) {
    return [ref = Engine::Ref<GameScene>(scene), action](auto&&... args) {
        if (GameScene* self = ref.get()) action(*self, std::forward<decltype(args)>(args)...);
    };
}

}  // namespace

void GameScene::SetGameBoard(Common::GameBoard* board) {
    gameBoard = board;
    if (!board) return;
    board->checkEndGame = SceneHook(*this, [](GameScene& scene) { scene.CheckEndGame(); });
    board->awardStarted =
        SceneHook(*this, [](GameScene& scene) { scene.RequestPopup(EndPopups::kSpecialCandiesAward); });
    board->awardFinished = SceneHook(*this, [](GameScene& scene) { scene.OpenWinPopup(); });
    board->boardRegenerating = SceneHook(*this, [](GameScene& scene) {
        scene.OpenPopup<Popups::RegenLevelPopup>(std::string(Popups::kRegenLevelPopupTemplate));
    });
    board->showCompliment = SceneHook(
        *this, [](GameScene& scene, Common::ComplimentType type) { scene.ShowComplimentText(type); });
    board->showBoosters = SceneHook(*this, [](GameScene& scene, const Common::Level& level) {
        if (UI::BoosterBar* bar = scene.boosterBar.get()) bar->SetData(level);
    });
    board->armBoosterMode = SceneHook(
        *this, [](GameScene& scene, Common::BoosterButton& button) { scene.EnableBoosterMode(button); });
    board->disarmBoosterMode = SceneHook(*this, [](GameScene& scene) { scene.DisableBoosterMode(); });
}

void GameScene::ShowComplimentText(Common::ComplimentType type) {
    if (gameFinished) return;
}

std::string_view GameScene::BoosterPrompt(Common::BoosterType type) {
    switch (type) {
        case Common::BoosterType::Lollipop:
            return "Select a tile for the lollipop:";
        case Common::BoosterType::Bomb:
            return "Select a tile for the bomb:";
        case Common::BoosterType::Switch:
            return "Swap two tiles:";
        case Common::BoosterType::ColorBomb:
            break;
    }
    return "Select a tile for the color bomb:";
}

void GameScene::EnableBoosterMode(Common::BoosterButton& button) {
    boosterMode = true;
    currentBoosterButton = &button;
    shownBoosterPrompt_ = BoosterPrompt(button.boosterType);
    if (Common::GameBoard* board = gameBoard.get()) board->OnBoosterModeEnabled();
}

void GameScene::DisableBoosterMode() {
    boosterMode = false;
    shownBoosterPrompt_.clear();
    if (Common::GameBoard* board = gameBoard.get()) board->OnBoosterModeDisabled();
}

const Common::Level* GameScene::level() const {
    const Common::GameBoard* board = gameBoard.get();
    return board ? &board->level : nullptr;
}

void GameScene::StartGame() {
    gameStarted = true;
    if (Common::GameBoard* board = gameBoard.get()) board->StartGame();
}

void GameScene::EndGame() {
    gameFinished = true;
    if (Common::GameBoard* board = gameBoard.get()) board->EndGame();
}

void GameScene::Continue() {
    gameFinished = false;
    outcome_ = LevelOutcome::Playing;
    if (Common::GameBoard* board = gameBoard.get()) board->Continue();
}

void GameScene::CheckEndGame() {
    ++endChecks_;
    if (gameFinished) return;
    Common::GameBoard* board = gameBoard.get();
    if (!board) return;
    const bool goalsMet = Common::AllGoalsComplete(board->level.goals, board->gameState);
    // A limit below 0 only comes from a broken level file; it is spent all the same.
    if (board->currentLimit <= 0) {
        EndGame();
        if (!goalsMet) {
            outcome_ = board->level.limitType == Common::LimitType::Time ? LevelOutcome::OutOfTime
                                                                         : LevelOutcome::OutOfMoves;
            StartRoutine(OpenNoMovesOrTimePopupAsync());
            return;
        }
    } else if (!goalsMet) {
        return;
    }
    WinLevel();
}

void GameScene::WinLevel() {
    Common::GameBoard& board = *gameBoard;
    EndGame();
    outcome_ = LevelOutcome::Won;
    // The result is kept with the unlock; the award may still raise the score, and the win popup then
    // keeps the better one.
    const bool unlocked = Common::RecordWin(board.level, board.gameState.score);
    if (Common::VediveVuravManager* manager = Common::VediveVuravManager::instance) {
        manager->unlockedNextLevel = unlocked;
    }
    const bool award = board.level.limitType == Common::LimitType::Moves && board.level.awardSpecialCandies &&
                       board.currentLimit >= 1;
    if (award) {
        // The award opens the win popup when it is done.
        board.AwardSpecialCandies();
    } else {
        StartRoutine(OpenWinPopupAsync());
    }
}

Engine::Routine GameScene::OpenWinPopupAsync() {
    co_await Engine::Wait(GameplayConstants::EndGamePopupDelay);
    OpenWinPopup();
}

Engine::Routine GameScene::OpenNoMovesOrTimePopupAsync() {
    co_await Engine::Wait(GameplayConstants::EndGamePopupDelay);
    OpenNoMovesOrTimePopup();
}

void GameScene::OpenWinPopup() {
    RequestPopup(EndPopups::kWin);
    const Common::GameBoard* board = gameBoard.get();
    if (!board) return;
    const int score = board->gameState.score;
    const int stars = Common::StarsForScore(board->level, score);
    Common::SaveLevelResult(board->level.id, stars, score);
    winResult_ = WinResult{board->level.id, score, stars};
}

void GameScene::OpenLosePopup() {
    const Common::VediveVuravManager* manager = Common::VediveVuravManager::instance;
    if (manager && manager->livesSystem) {
        manager->livesSystem->RemoveLife();
    } else {
        Engine::Log::Warning("A level was lost without a game manager; no life was taken");
    }
    RequestPopup(EndPopups::kLose);
}

void GameScene::OpenNoMovesOrTimePopup() {
    RequestPopup(EndPopups::kNoMovesOrTime);
}

void GameScene::RequestPopup(std::string_view path) {
    popupRequests_.push_back({std::string(path), Engine::Time::time()});
}

}  // namespace Lumora::Game::Scenes
