#pragma once

#include <vector>

#include "game/common/Tile.h"

namespace Lumora::Game::Common {

// Never part of a match. Reached by a chain it only removes itself: clearing a colour is the work of
// combos and boosters.
class ColorBomb : public Tile {
public:
    ColorBomb() : Tile(PieceKind::ColorBomb) {}

    std::vector<TileRef> Explode() override;
    void ShowExplosionFx(FxPool& pool) override;
};

}  // namespace Lumora::Game::Common
