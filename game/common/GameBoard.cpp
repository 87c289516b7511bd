/*
 * Handles the board's life in the scene, its score, goal and limit displays, and the countdown of
 * timed levels. Awake publishes the board as the shared instance, and the clips in gameSounds are
 * registered from Start until OnDestroy. StartGame begins the countdown and the idle hint; when
 * time runs out, the checkEndGame hook lets the scene decide what follows. The display is
 * optional, so game state is updated before it is looked up.
 */
#include "game/common/GameBoard.h"

#include <cstdio>

#include "game/common/BoardDisplay.h"
#include "game/common/BoardSounds.h"
#include "game/common/FxPool.h"
#include "game/common/PieceComponents.h"
#include "game/common/TilePool.h"
#include "game/common/VediveVuravManager.h"
#include "platform/engine/Tween.h"

namespace Lumora::Game::Common {

GameBoard::GameBoard() = default;

GameBoard::~GameBoard() = default;

void GameBoard::Awake() {
    instance = this;
}

void GameBoard::Start() {
    RegisterBoardSounds(gameSounds);
}

void GameBoard::OnDestroy() {
    UnregisterBoardSounds(gameSounds);
}

int GameBoard::SelectedLevelNumber() const {
    if (levelNumber > 0) return levelNumber;
    const VediveVuravManager* manager = VediveVuravManager::instance;
    // With neither a number on the board nor a manager the result is 0.
    return manager ? manager->lastSelectedLevel : 0;
}

void GameBoard::AnimBoardAndBg() {
    constexpr float kSeconds = 0.5f;
    if (TilePool* pieces = tilePool.get()) {
        Engine::Tweens::MoveTo(pieces->gameObject(), {0, 0, 0}, kSeconds).SetEase(Engine::Ease::Spring);
    }
    if (Engine::GameObject* background = tileBoardBg.get()) {
        Engine::Tweens::MoveLocalTo(*background, {0, -75, 0}, kSeconds).SetEase(Engine::Ease::Spring);
    }
}

// Takes the points to add, not the new total.
void GameBoard::UpdateScore(int score) {
    gameState.score += score;
    if (BoardDisplay* ui = gameUi.get()) {
        ui->SetScore(gameState.score);
        ui->SetProgressBar(gameState.score);
    }
}

void GameBoard::RefreshGoals() {
    // The goal is met at the refresh that first sees the last chocolate gone, as the goal row shows it.
    if (gameState.destroyedAllChocolates) {
        for (const auto& goal : level.goals) {
            auto* chocolate = dynamic_cast<DestroyAllChocolateGoal*>(goal.get());
            // Skipping completed goals keeps the sound from playing again at every later refresh.
            if (!chocolate || chocolate->completed) continue;
            chocolate->completed = true;
            PlayBoardSound("ReachedGoal");
        }
    }
    if (BoardDisplay* ui = gameUi.get()) ui->UpdateGoals(gameState);
}

void GameBoard::UpdateLimitText() {
    BoardDisplay* ui = gameUi.get();
    if (!ui) return;
    if (level.limitType == LimitType::Moves) {
        ui->SetLimit(currentLimit);
        return;
    }
    char text[16];
    // Minutes and seconds with two digits each: 125 gives 02:05.
    std::snprintf(text, sizeof text, "%02d:%02d", currentLimit / 60, currentLimit % 60);
    ui->SetLimit(std::string_view(text));
}

void GameBoard::StartGame() {
    if (level.limitType == LimitType::Time) countdownRoutine = StartRoutine(StartCountdown());
    // A player who never moves still gets a hint, and a board without a swap its regeneration.
    RestartSuggestedMatchRoutine();
}

void GameBoard::EndGame() {
    // Only timed levels have a countdown to stop; the hint routine is left alone.
    if (countdownRoutine) StopRoutine(countdownRoutine);
}

void GameBoard::Continue() {
    if (level.limitType == LimitType::Moves) {
        // The extra moves replace the limit and are not added to it.
        currentLimit = gameConfig.numExtraMoves;
        UpdateLimitText();
        return;
    }
    currentLimit = gameConfig.numExtraTime;
    UpdateLimitText();
    // The earlier countdown must have ended by now, since two running together would each take off
    // a second.
    countdownRoutine = StartRoutine(StartCountdown());
}

Engine::Routine GameBoard::StartCountdown() {
    while (currentLimit > 0) {
        // Counts down before waiting, so a limit of 3 shows 2 at once, then 1 and 0, and the hook
        // runs a full second after 0 appears.
        --currentLimit;
        UpdateLimitText();
        co_await Engine::Wait(1.0);
    }
    if (checkEndGame) checkEndGame();
}

void GameBoard::ClearSuggestedMatch() {
    for (const TileRef& piece : suggestedMatch) {
        // Pieces that no longer exist are skipped; the others get the Reset trigger to end their
        // hint animation.
        if (Tile* tile = piece.get()) FirePieceTrigger(tile->gameObject(), "Reset");
    }
    suggestedMatch.clear();
}

}  // namespace Lumora::Game::Common
