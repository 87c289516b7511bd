#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <random>

#include "game/common/LevelEnums.h"
#include "tools/sim/MoveList.h"

namespace Lumora::Game::Common {
class GameBoard;
}

namespace Lumora::Tools::Sim {

// The player of an autoplay run. Every choice comes from its own generator, seeded from the run's
// seed, so a seed replays the run and the board draws its own random numbers as it would for a person.
class Bot {
public:
    // Game time an idle wait lasts: long enough for the hint, or for the regeneration of a board
    // without a swap.
    static constexpr double kIdleSeconds = 5.5;

    explicit Bot(std::uint64_t seed);

    // What to do next on a board at rest in play: mostly one of its matching swaps (sometimes one that
    // sets a special candy off), else a swap of any two neighbours that may be refused, a booster, the
    // switch or an idle wait. A board without a usable swap gets the idle wait.
    SimAction NextAction(const Game::Common::GameBoard& board);
    // Whether to take more moves or time when the limit has run out, rather than lose.
    bool WantsToContinue();
    // What the player owns of each booster when a level starts.
    std::map<Game::Common::BoosterType, int> LevelStock();

private:
    // Uniform in [0, count); 0 when count is below 1.
    int Below(int count);
    bool Chance(int percent) { return Below(100) < percent; }
    Cell AnyCell(const Game::Common::GameBoard& board);
    // A direct neighbour of the cell inside the board; the cell itself on a board of one cell.
    Cell AnyNeighbour(const Game::Common::GameBoard& board, Cell cell);
    // One of the board's usable matching swaps, or nothing when it has none.
    std::optional<CellMove> MatchingSwap(const Game::Common::GameBoard& board);

    std::mt19937_64 generator_;
};

}  // namespace Lumora::Tools::Sim
