#pragma once

#include <vector>

#include "game/common/LevelEnums.h"
#include "game/common/Tile.h"

namespace Lumora::Game::Common {

// A cherry or watermelon that counts once it reaches the bottom of the board. Explosions pass over
// it: destroying one would leave an owed collectable that can never be brought down.
class Collectable : public Tile {
public:
    explicit Collectable(CollectableType collectableType = CollectableType::Cherry)
        : Tile(PieceKind::Collectable), type(collectableType) {
        destructable = false;
    }

    CollectableType type;

    std::vector<TileRef> Explode() override { return {}; }
};

}  // namespace Lumora::Game::Common
