#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/common/LevelResult.h"
#include "tools/sim/MovePlayer.h"

namespace Lumora::Game::Common {
class GameBoard;
}

namespace Lumora::Tools::Sim {

// Where the level stands after the moves played.
struct PlayState {
    Game::Common::LevelOutcome result = Game::Common::LevelOutcome::Playing;
    std::vector<PlayedMove> moves;
    // The effects the last move, booster or switch played, in order.
    std::vector<std::string> sounds;
    // The end of the last idle wait, when there was one.
    std::optional<IdleResult> idle;
};

// "playing", "won", "out_of_moves", "out_of_time".
std::string_view ResultName(Game::Common::LevelOutcome result);

// "score S limit L result R", then one line per row from the top.
std::string PrintBoardText(const Game::Common::GameBoard& board, const PlayState& play);
// One JSON object on one line: the board, its state, the possible swaps, the matches of one pass, the
// level's counters and goals, the result with its stars, the moves and boosters played, and the last
// idle wait's hint and regeneration.
std::string PrintBoardJson(const Game::Common::GameBoard& board, const PlayState& play);

}  // namespace Lumora::Tools::Sim
