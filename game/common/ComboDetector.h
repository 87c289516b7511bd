#pragma once

#include <memory>

#include "game/common/Combo.h"

namespace Lumora::Game::Common {

// Tells which combo two swapped pieces make. It holds no state.
class ComboDetector {
public:
    // A new combo with tileA and tileB set in that order, or null when the pair makes none and the swap
    // is an ordinary one. The first of these that fits wins: two colour bombs; a colour bomb with a
    // wrapped, a striped or a plain candy; two wrapped; wrapped with striped; two striped.
    std::unique_ptr<Combo> GetCombo(Tile* tileA, Tile* tileB) const;
};

}  // namespace Lumora::Game::Common
