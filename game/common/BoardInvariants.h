#pragma once

#include <string>
#include <vector>

namespace Lumora::Game::Common {

class GameBoard;

// The rules a board at rest holds, checked from the outside (tests, tools):
// - every cell that is not a hole and has no blocker above it in its column holds a piece;
// - no piece stands in two cells, and each piece's own x and y (and board) name its cell;
// - every copy of the tile pools is either free or on the board: pieces in the grid, cell elements in
//   the element lists of their element type, one background square per cell that is not a hole.
// Returns one line per broken rule; empty when all hold.
std::vector<std::string> CheckBoardInvariants(const GameBoard& board);

}  // namespace Lumora::Game::Common
