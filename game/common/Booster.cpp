/*
 * Turns a booster tap into explosions: ForType picks one of three shared, stateless objects, and
 * its Resolve destroys pieces through GameBoard. The two that work by cell ask the board for the
 * piece's index first and do nothing when it is negative.
 */
#include "game/common/Booster.h"

#include "game/common/GameBoard.h"

namespace Lumora::Game::Common {

const Booster* Booster::ForType(BoosterType type) {
    static const LollipopBooster lollipop;
    static const BombBooster bomb;
    static const ColorBombBooster colorBomb;
    switch (type) {
        case BoosterType::Lollipop:
            return &lollipop;
        case BoosterType::Bomb:
            return &bomb;
        case BoosterType::ColorBomb:
            return &colorBomb;
        case BoosterType::Switch:
            break;
    }
    return nullptr;
}

void LollipopBooster::Resolve(GameBoard& board, Tile& tile) const {
    board.ExplodeTile(&tile, false);
}

void BombBooster::Resolve(GameBoard& board, Tile& tile) const {
    const int index = board.CellIndexOf(&tile);
    if (index < 0) return;
    const int x = index % board.width();
    const int y = index / board.width();
    // Row by row from the top left: an earlier cell's chain may already have emptied a later one.
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            // The loop checks no bounds itself: a piece in column 0 asks for x = -1, so this
            // relies on GetTile giving null off the board.
            Tile* piece = board.GetTile(x + dx, y + dy);
            if (piece && piece->destructable) board.ExplodeTileViaBooster(piece);
        }
    }
}

void ColorBombBooster::Resolve(GameBoard& board, Tile& tile) const {
    // The cell is worked out before the explosion, which may take the piece out of the grid. With
    // a width of 9, index 22 is column 4, row 2.
    const int index = board.CellIndexOf(&tile);
    if (index < 0) return;
    board.ExplodeTile(&tile, false);
    board.CreateColorBomb(index % board.width(), index / board.width());
}

}  // namespace Lumora::Game::Common
