#pragma once

#include <vector>

#include "tools/sim/MoveList.h"

namespace Lumora::Game::Common {
class GameBoard;
}

namespace Lumora::Tools::Levels {

// A move the board takes from a player: a swap that makes a match, or two neighbours that fire a combo.
struct UsableMove {
    Sim::CellMove move;
    bool combo = false;
};

// Every move a player can make on a board at rest: the pairs that fire a combo, then the matching swaps
// the board found, in the board's order. Neither piece is a blocker or stands on ice.
std::vector<UsableMove> UsableMoves(const Game::Common::GameBoard& board);

}  // namespace Lumora::Tools::Levels
