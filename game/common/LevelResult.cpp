/*
 * Judges a finished attempt and stores the progress it earns. RecordWin ties the steps together:
 * it opens the next level if due, rates the score and saves the result.
 */
#include "game/common/LevelResult.h"

#include <algorithm>

#include "game/common/GameState.h"
#include "game/common/Goal.h"
#include "game/common/Level.h"
#include "game/common/ProgressKeys.h"
#include "platform/engine/Store.h"

namespace Lumora::Game::Common {

bool AllGoalsComplete(const std::vector<std::unique_ptr<Goal>>& goals, const GameState& state) {
    return std::all_of(goals.begin(), goals.end(), [&state](const std::unique_ptr<Goal>& goal) {
        // A null goal counts as met, and the search stops at the first unmet one.
        return !goal || goal->IsComplete(state);
    });
}

int StarsForScore(const Level& level, int score) {
    // Tested from the top down, assuming ascending thresholds: with 100, 200 and 300, a score of
    // 250 gives 2.
    if (score >= level.score3) return 3;
    if (score >= level.score2) return 2;
    if (score >= level.score1) return 1;
    return 0;
}

bool UnlockNextLevelIfNewest(int levelId) {
    const int newest = LevelKeys::NewestOpenLevel();
    if (levelId != newest) return false;
    LevelKeys::NextLevel.Set(newest + 1);
    return true;
}

void SaveLevelResult(int levelId, int stars, int score) {
    const Engine::Store::Batch batch;
    const IntKey bestStars = LevelKeys::LevelStars(levelId);
    // Stars and score are kept independently, so a win with 0 stars can still raise the best
    // score.
    if (stars > 0 && bestStars.Get() <= stars) bestStars.Set(stars);
    const IntKey bestScore = LevelKeys::LevelScore(levelId);
    if (bestScore.Get() < score) bestScore.Set(score);
}

bool RecordWin(const Level& level, int score) {
    // Declared first so that it spans the writes of both calls below.
    const Engine::Store::Batch batch;
    const bool unlocked = UnlockNextLevelIfNewest(level.id);
    SaveLevelResult(level.id, StarsForScore(level, score), score);
    return unlocked;
}

}  // namespace Lumora::Game::Common
