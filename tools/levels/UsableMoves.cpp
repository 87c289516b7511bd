/*
 * Lists the moves open to a player, combos first. It tests neighbouring pieces for a combo, then
 * adds the board's hintable swaps that are not already listed as one. The swaps come from the
 * board's own possibleSwaps, so that list has to be up to date before the call.
 */
#include "tools/levels/UsableMoves.h"

#include <algorithm>

#include "game/common/GameBoard.h"

namespace Lumora::Tools::Levels {

namespace {

using Game::Common::GameBoard;
using Game::Common::Tile;

bool Movable(const GameBoard& board, const Tile* piece, int x, int y) {
    return piece && !piece->IsBlocker() && !board.IsIced(x, y);
}

}  // namespace

std::vector<UsableMove> UsableMoves(const GameBoard& board) {
    std::vector<UsableMove> moves;
    // The board tries a combo before a match, so a pair that does both plays as a combo.
    for (int y = 0; y < board.height(); ++y) {
        for (int x = 0; x < board.width(); ++x) {
            Tile* piece = board.GetTile(x, y);
            if (!Movable(board, piece, x, y)) continue;
            // Looking only right and down meets each neighbouring pair once, with the left or
            // upper cell as the start of the move.
            for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
                Tile* other = board.GetTile(x + dx, y + dy);
                if (!Movable(board, other, x + dx, y + dy)) continue;
                if (board.comboDetector.GetCombo(piece, other))
                    moves.push_back({{{x, y}, {x + dx, y + dy}}, true});
            }
        }
    }
    // Marks where the combos end, so the search below covers them alone and not the swaps being
    // appended.
    const std::size_t combos = moves.size();
    for (const GameBoard::Swap& swap : board.possibleSwaps) {
        if (!board.IsHintable(swap)) continue;
        const Sim::CellMove move{{swap.tileA->x, swap.tileA->y}, {swap.tileB->x, swap.tileB->y}};
        const bool asCombo = std::any_of(
            moves.begin(), moves.begin() + static_cast<std::ptrdiff_t>(combos), [&](const UsableMove& combo) {
                return combo.move.from.x == move.from.x && combo.move.from.y == move.from.y &&
                       combo.move.to.x == move.to.x && combo.move.to.y == move.to.y;
            });
        if (!asCombo) moves.push_back({move, false});
    }
    return moves;
}

}  // namespace Lumora::Tools::Levels
