#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/common/LevelEnums.h"

namespace Lumora::Tools::Sim {

struct Cell {
    int x = 0;
    int y = 0;
};

// A drag from a cell onto another, as a player swaps two pieces.
struct CellMove {
    Cell from;
    Cell to;
};

// One thing the player does, in command-line order.
struct SimAction {
    enum class Kind {
        // A drag: `move`.
        Move,
        // A tap booster armed on its button, then a tap on `move.from`.
        Booster,
        // The switch booster armed, then a drag: `move`.
        Switch,
        // No touch for `idleSeconds` of game time.
        Idle,
    };
    Kind kind = Kind::Move;
    CellMove move;
    Game::Common::BoosterType booster = Game::Common::BoosterType::Lollipop;
    double idleSeconds = 0;
};

// "x1,y1>x2,y2 x1,y1>x2,y2 ...": moves separated by blanks, cells as column,row from the top left.
// Nothing, with `error` saying which move is malformed, when the text cannot be read.
std::optional<std::vector<CellMove>> ParseMoves(std::string_view text, std::string& error);
// "x1,y1>x2,y2".
std::optional<CellMove> ParseMove(std::string_view text);
// "TYPE@x,y" with TYPE Lollipop, Bomb or ColorBomb; `error` says why it is refused.
std::optional<SimAction> ParseBoosterTap(std::string_view text, std::string& error);

// "x1,y1>x2,y2".
std::string ToString(const CellMove& move);
// "x,y".
std::string ToString(const Cell& cell);
// "move 2 (1,0>1,1)": the action's kind, its place in the order played and what it does.
std::string Describe(int number, const SimAction& action);

}  // namespace Lumora::Tools::Sim
