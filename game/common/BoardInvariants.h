#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Object.h"

namespace Lumora::Core {
class ObjectPool;
class PooledObject;
}  // namespace Lumora::Core

namespace Lumora::Game::Common {

class GameBoard;
class Tile;

// The rules a board at rest holds, checked from the outside (tests, tools):
// - every cell that is not a hole and has no blocker above it in its column holds a piece;
// - no piece stands in two cells, and each piece's own x and y (and board) name its cell;
// - every copy of the tile pools is either free or on the board: pieces in the grid, cell elements in
//   the element lists of their element type, one background square per cell that is not a hole.
// Returns one line per broken rule; empty when all hold.
std::vector<std::string> CheckBoardInvariants(const GameBoard& board);

// The same check made again and again on one board (at every rest, say): it keeps each pooled copy's
// marker and piece once looked up, so a check reads the hundreds of idle copies without searching
// their components.
class BoardInvariantChecker {
public:
    std::vector<std::string> Check(const GameBoard& board);

    // What is known of a pool's copy, kept by its place in the pool's list (which only grows).
    struct Copy {
        Engine::HandleId object;
        Engine::Ref<Core::PooledObject> marker;
        Engine::Ref<Tile> piece;
    };
    struct PoolCopies {
        Engine::Ref<const Core::ObjectPool> pool;
        std::vector<Copy> copies;
    };

private:
    std::vector<PoolCopies> pools_;
    // Kept between checks to spare their allocations.
    std::vector<std::pair<const Tile*, int>> cellPieces_;
    std::vector<int> firstCells_;
};

}  // namespace Lumora::Game::Common
