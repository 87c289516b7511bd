#pragma once

#include <cstdint>
#include <vector>

#include "game/common/Candy.h"

namespace Lumora::Game::Common {

enum class StripeDirection : std::int32_t { Horizontal = 0, Vertical = 1 };

// Clears its whole row (horizontal) or column (vertical).
class StripedCandy : public Candy {
public:
    StripedCandy() : Candy(PieceKind::StripedCandy) {}

    StripeDirection direction = StripeDirection::Horizontal;
    // The pieces its last explosion reached; the line effects are shown on them.
    std::vector<TileRef> cachedTiles;

    std::vector<TileRef> Explode() override;
    void ShowExplosionFx(FxPool& pool) override;
};

}  // namespace Lumora::Game::Common
