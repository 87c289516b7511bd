/*
 * Picks the combo for a swapped pair by testing the kinds of both pieces in a fixed order, and
 * hands the caller a new object to own. The tests ignore which piece is which, but the pair keeps
 * its order, because combos such as the striped ones centre on tileB.
 */
#include "game/common/ComboDetector.h"

#include "game/common/CandyCombos.h"
#include "game/common/ColorBombCombos.h"

namespace Lumora::Game::Common {

namespace {

// T must derive from Combo, whose virtual destructor lets the caller delete the result through the
// base pointer.
template <class T>
std::unique_ptr<Combo> Make(Tile* tileA, Tile* tileB) {
    auto combo = std::make_unique<T>();
    combo->tileA = tileA;
    combo->tileB = tileB;
    return combo;
}

}  // namespace

std::unique_ptr<Combo> ComboDetector::GetCombo(Tile* tileA, Tile* tileB) const {
    if (!tileA || !tileB) return nullptr;
    const PieceKind a = tileA->kind();
    const PieceKind b = tileB->kind();
    const auto either = [&](PieceKind one, PieceKind other) {
        return (a == one && b == other) || (a == other && b == one);
    };
    const bool aBomb = a == PieceKind::ColorBomb;
    const bool bBomb = b == PieceKind::ColorBomb;

    if (aBomb && bBomb) return Make<TwoColorBombCombo>(tileA, tileB);
    if (either(PieceKind::ColorBomb, PieceKind::WrappedCandy))
        return Make<ColorBombWithWrappedCandyCombo>(tileA, tileB);
    if (either(PieceKind::ColorBomb, PieceKind::StripedCandy))
        return Make<ColorBombWithStripedCandyCombo>(tileA, tileB);
    // Tested after the wrapped and striped pairs, so a special candy that IsCandy also accepts has
    // already got its own combo.
    if ((aBomb && tileB->IsCandy()) || (bBomb && tileA->IsCandy()))
        return Make<ColorBombWithCandyCombo>(tileA, tileB);
    if (a == PieceKind::WrappedCandy && b == PieceKind::WrappedCandy)
        return Make<TwoWrappedCandyCombo>(tileA, tileB);
    if (either(PieceKind::WrappedCandy, PieceKind::StripedCandy))
        return Make<WrappedWithStripedCandyCombo>(tileA, tileB);
    if (a == PieceKind::StripedCandy && b == PieceKind::StripedCandy)
        return Make<TwoStripedCandyCombo>(tileA, tileB);
    // Reached, for example, by a plain candy swapped with a striped one.
    return nullptr;
}

}  // namespace Lumora::Game::Common
