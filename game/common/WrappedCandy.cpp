/*
 * Gives a wrapped candy its three-by-three blast and the matching effect and sound.
 */
#include "game/common/WrappedCandy.h"

#include "game/common/BoardSounds.h"
#include "game/common/FxPool.h"
#include "game/common/GameBoard.h"

namespace Lumora::Game::Common {

std::vector<TileRef> WrappedCandy::Explode() {
    GameBoard* owner = board.get();
    std::vector<TileRef> reach;
    reach.reserve(9);
    // Runs row by row, so the result has nine entries with the candy itself fifth. At x 0, y 0 the
    // first cell asked for is (-1, -1), so GetTile must cope with coordinates off the board.
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dy == 0) {
                reach.emplace_back(this);
            } else {
                reach.emplace_back(owner ? owner->GetTile(x + dx, y + dy) : nullptr);
            }
        }
    }
    return reach;
}

void WrappedCandy::ShowExplosionFx(FxPool& pool) {
    ShowCandyExplosion(pool);
    PlaceEffect(pool.wrappedCandyExplosion.get());
    PlayBoardSound("CandyWrap");
}

}  // namespace Lumora::Game::Common
