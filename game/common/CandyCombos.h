#pragma once

#include "game/common/Combo.h"

namespace Lumora::Game::Common {

// The combos of two striped or wrapped candies: each clears an area around the dragged piece's new
// cell; the pieces go 0.7 s later, together.

// Both horizontal: three rows around the centre; both vertical: three columns; one of each: the row
// and the column through it.
class TwoStripedCandyCombo : public Combo {
public:
    void Resolve(GameBoard& board, const std::vector<TileRef>& tiles, FxPool* fxPool) override;
};

// Three rows and three columns around the centre.
class WrappedWithStripedCandyCombo : public Combo {
public:
    void Resolve(GameBoard& board, const std::vector<TileRef>& tiles, FxPool* fxPool) override;
};

// The 5 x 5 square around the centre.
class TwoWrappedCandyCombo : public Combo {
public:
    void Resolve(GameBoard& board, const std::vector<TileRef>& tiles, FxPool* fxPool) override;
};

}  // namespace Lumora::Game::Common
