#pragma once

#include <memory>
#include <vector>

namespace Lumora::Game::Common {

class Goal;
class Level;
struct GameState;

// Where an attempt at a level stands. Out of moves or time is not yet lost: the player may still buy
// more and play on.
enum class LevelOutcome { Playing, Won, OutOfMoves, OutOfTime };

// True when no goal fails; a level without goals is complete.
bool AllGoalsComplete(const std::vector<std::unique_ptr<Goal>>& goals, const GameState& state);

// 3, 2 or 1 by the level's score thresholds; 0 below the first, even for a won level.
int StarsForScore(const Level& level, int score);

// A win of the newest open level opens the next one. Returns whether it did; winning an older level
// changes nothing.
bool UnlockNextLevelIfNewest(int levelId);

// Keeps the best stars and the best score of a won level: fewer stars or a lower score than stored
// never overwrite the stored ones, and 0 stars store nothing.
void SaveLevelResult(int levelId, int stars, int score);

// The progress a win makes, as one change of the store: the next level opens when this was the newest,
// together with this level's result for `score`, so a crash can never leave a level open behind one
// without a result. Returns whether the next level opened.
bool RecordWin(const Level& level, int score);

}  // namespace Lumora::Game::Common
