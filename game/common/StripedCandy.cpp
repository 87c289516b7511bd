/*
 * Works out the line of cells a striped candy reaches and later shows effects along it. Explode
 * must run before ShowExplosionFx, because it fills cachedTiles, the only record of the line that
 * the effects use.
 */
#include "game/common/StripedCandy.h"

#include "game/common/BoardSounds.h"
#include "game/common/FxPool.h"
#include "game/common/GameBoard.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace Lumora::Game::Common {

std::vector<TileRef> StripedCandy::Explode() {
    std::vector<TileRef> reach;
    if (GameBoard* owner = board.get()) {
        if (direction == StripeDirection::Horizontal) {
            reach.reserve(owner->width());
            for (int column = 0; column < owner->width(); ++column)
                reach.emplace_back(owner->GetTile(column, y));
        } else {
            reach.reserve(owner->height());
            for (int row = 0; row < owner->height(); ++row) reach.emplace_back(owner->GetTile(x, row));
        }
    } else {
        // Without a board there is no line to walk, so the candy reaches only itself.
        reach.emplace_back(this);
    }
    cachedTiles.clear();
    for (const TileRef& tile : reach) {
        // The returned list keeps its null entries, while the cached one drops them, so empty
        // cells get no line effect.
        if (tile) cachedTiles.push_back(tile);
    }
    return reach;
}

void StripedCandy::ShowExplosionFx(FxPool& pool) {
    ShowCandyExplosion(pool);
    Core::ObjectPool* lineEffects = pool.GetStripedCandyExplosionPool(direction);
    for (const TileRef& tile : cachedTiles) {
        Tile* piece = tile.get();
        // The references are resolved again here, since a piece may have gone after Explode cached
        // it.
        if (!piece || !lineEffects) continue;
        if (Engine::GameObject* effect = lineEffects->GetObject()) {
            effect->transform().SetPosition(piece->transform().position());
        }
    }
    PlayBoardSound("LineVerticalHorizontal");
}

}  // namespace Lumora::Game::Common
