#pragma once

#include <vector>

#include "game/common/Candy.h"

namespace Lumora::Game::Common {

// Clears the 3 x 3 square around itself.
class WrappedCandy : public Candy {
public:
    WrappedCandy() : Candy(PieceKind::WrappedCandy) {}

    std::vector<TileRef> Explode() override;
    void ShowExplosionFx(FxPool& pool) override;
};

}  // namespace Lumora::Game::Common
