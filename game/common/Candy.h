#pragma once

#include <vector>

#include "game/common/LevelEnums.h"
#include "game/common/Tile.h"

namespace Lumora::Game::Common {

// A plain candy; also the base of the striped and wrapped candies, which match with their colour.
class Candy : public Tile {
public:
    Candy() : Candy(PieceKind::Candy) {}

    // The candy made most recently.
    static inline Engine::Ref<Candy> instance;

    CandyColor color = CandyColor::Blue;

    // Draws the candy beneath the others.
    void SetCandyLayer();

    std::vector<TileRef> Explode() override;
    void ShowExplosionFx(FxPool& pool) override;
    void UpdateGameState(GameState& state) override;

protected:
    explicit Candy(PieceKind kind) : Tile(kind) { instance = this; }

    // The plain explosion of this candy's colour, at its position.
    void ShowCandyExplosion(FxPool& pool) const;
};

}  // namespace Lumora::Game::Common
