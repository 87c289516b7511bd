#pragma once

#include <functional>

#include "game/common/Combo.h"
#include "game/common/LevelEnums.h"

namespace Lumora::Game::Common {

// The combos of a colour bomb. The base takes the bomb off after 0.7 s with its effect and sound; the
// striped and wrapped variants build on it.
class ColorBombCombo : public Combo {
public:
    void Resolve(GameBoard& board, const std::vector<TileRef>& tiles, FxPool* fxPool) override;

protected:
    // The bomb of the pair: tileA when it is one, else tileB.
    Tile* Bomb() const;
    // Every candy of `color`, from the last cell to the first, gives way at once to the special candy
    // `create` makes in its cell; 1.5 s later the specials go off, each with its own reach.
    void TurnCandiesIntoSpecials(GameBoard& board, const std::vector<TileRef>& tiles, CandyColor color,
                                 const std::function<Tile*(int x, int y)>& create) const;
};

// Every candy and colour bomb on the board goes; blockers and collectables stay.
class TwoColorBombCombo : public ColorBombCombo {
public:
    void Resolve(GameBoard& board, const std::vector<TileRef>& tiles, FxPool* fxPool) override;
};

// Every candy of the swapped candy's colour goes with the bomb, each struck by a beam.
class ColorBombWithCandyCombo : public ColorBombCombo {
public:
    void Resolve(GameBoard& board, const std::vector<TileRef>& tiles, FxPool* fxPool) override;
};

// Every candy of the striped candy's colour becomes a striped candy of a random direction.
class ColorBombWithStripedCandyCombo : public ColorBombCombo {
public:
    void Resolve(GameBoard& board, const std::vector<TileRef>& tiles, FxPool* fxPool) override;
};

// Every candy of the wrapped candy's colour becomes a wrapped candy.
class ColorBombWithWrappedCandyCombo : public ColorBombCombo {
public:
    void Resolve(GameBoard& board, const std::vector<TileRef>& tiles, FxPool* fxPool) override;
};

}  // namespace Lumora::Game::Common
