/*
 * Puts special candies on the board. Each Create method picks the pool for its kind of candy, or
 * null when there is no tile pool, and PlaceSpecialCandy takes a piece from it, clears the cell
 * and sets the piece there. A null result means nothing was placed.
 */
#include "game/common/GameBoard.h"
#include "game/common/TilePool.h"

namespace Lumora::Game::Common {

Tile* GameBoard::CreateHorizontalStripedTile(int x, int y, CandyColor color) {
    const TilePool* pieces = tilePool.get();
    return PlaceSpecialCandy(
        pieces ? pieces->GetStripedCandyPool(StripeDirection::Horizontal, color) : nullptr, x, y);
}

Tile* GameBoard::CreateVerticalStripedTile(int x, int y, CandyColor color) {
    const TilePool* pieces = tilePool.get();
    return PlaceSpecialCandy(pieces ? pieces->GetStripedCandyPool(StripeDirection::Vertical, color) : nullptr,
                             x, y);
}

Tile* GameBoard::CreateWrappedTile(int x, int y, CandyColor color) {
    const TilePool* pieces = tilePool.get();
    return PlaceSpecialCandy(pieces ? pieces->GetWrappedCandyPool(color) : nullptr, x, y);
}

Tile* GameBoard::CreateColorBomb(int x, int y) {
    const TilePool* pieces = tilePool.get();
    return PlaceSpecialCandy(pieces ? pieces->colorBombCandyPool.get() : nullptr, x, y);
}

Tile* GameBoard::PlaceSpecialCandy(Core::ObjectPool* pool, int x, int y) {
    // Tested first, so no piece is taken for a cell off the board and the index into tilePositions
    // stays valid.
    if (!grid_.Contains(x, y)) return nullptr;
    Tile* piece = TakePiece(pool, x, y);
    // Leaving here keeps the old occupant when no piece was to be had.
    if (!piece) return nullptr;
    const Engine::Vec3 centre = tilePositions[static_cast<std::size_t>(grid_.CellIndex(x, y))];
    piece->transform().SetPosition(centre);
    // Whatever held the cell leaves the board with no count, rather than linger off it.
    if (Tile* displaced = GetTile(x, y); displaced && displaced != piece) ReturnTileToPool(displaced);
    // Has to follow the lookup above, which must still find the previous occupant.
    SetTile(piece, x, y);
    piece->FireTrigger("Spawn");
    CreateSpawnParticles({centre.x, centre.y});
    return piece;
}

}  // namespace Lumora::Game::Common
