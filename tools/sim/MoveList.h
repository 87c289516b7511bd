#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// "x1,y1>x2,y2 x1,y1>x2,y2 ...": moves separated by blanks, cells as column,row from the top left.
// Nothing, with `error` saying which move is malformed, when the text cannot be read.
std::optional<std::vector<CellMove>> ParseMoves(std::string_view text, std::string& error);

// "x1,y1>x2,y2".
std::string ToString(const CellMove& move);

}  // namespace Lumora::Tools::Sim
