#pragma once

#include <vector>

#include "game/common/Tile.h"
#include "platform/engine/Math.h"

namespace Lumora::Core {
class ObjectPool;
}

namespace Lumora::Game::Common {

class FxPool;
class GameBoard;

// What two special pieces (or a colour bomb and a candy) swapped with each other set off. For a swap,
// tileA is the piece the dragged one was swapped with and tileB the dragged piece; by the time Resolve
// runs they have exchanged cells, so tileB stands where tileA was.
class Combo {
public:
    // How long the pieces a combo hands to the single-piece explosion wait before they go.
    static constexpr float kExplosionDelay = 0.7f;

    TileRef tileA;
    TileRef tileB;

    virtual ~Combo() = default;

    // `tiles` is the board's grid and `fxPool` its effects (none: no effects shown).
    virtual void Resolve(GameBoard& board, const std::vector<TileRef>& tiles, FxPool* fxPool) = 0;
};

// An object of the effect pool at `position`; nothing without a pool.
void PlaceComboEffect(Core::ObjectPool* pool, Engine::Vec3 position);

}  // namespace Lumora::Game::Common
