#pragma once

#include "game/common/LevelEnums.h"

namespace Lumora::Game::Common {

class GameBoard;
class Tile;

// A one-shot tool the player applies to the piece they tap. The boosters hold no state: one of each
// serves every board.
class Booster {
public:
    virtual ~Booster() = default;

    virtual void Resolve(GameBoard& board, Tile& tile) const = 0;

    // The booster a tap applies; null for Switch, which exchanges two pieces instead.
    static const Booster* ForType(BoosterType type);
};

// The piece explodes as if matched, its own special effect included, counted and scored.
class LollipopBooster final : public Booster {
public:
    void Resolve(GameBoard& board, Tile& tile) const override;
};

// Every destructable piece of the 3 x 3 square around the piece explodes, chains included. The pieces
// it destroys score but count towards no goal.
class BombBooster final : public Booster {
public:
    void Resolve(GameBoard& board, Tile& tile) const override;
};

// The piece explodes as the lollipop's does and a colour bomb takes its cell, for the player to swap.
class ColorBombBooster final : public Booster {
public:
    void Resolve(GameBoard& board, Tile& tile) const override;
};

}  // namespace Lumora::Game::Common
