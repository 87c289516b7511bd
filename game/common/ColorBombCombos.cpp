#include "game/common/ColorBombCombos.h"

#include <vector>

#include "game/common/BoardSounds.h"
#include "game/common/FxPool.h"
#include "game/common/GameBoard.h"
#include "platform/engine/Random.h"

namespace Lumora::Game::Common {

namespace {

// The piece of the pair of that kind: the first when it is one, else the second.
Tile* PieceOfKind(const TileRef& first, const TileRef& second, PieceKind kind) {
    Tile* a = first.get();
    return a && a->kind() == kind ? a : second.get();
}

void StartDelayedExplosion(GameBoard& board, Tile& piece) {
    board.StartRoutine(board.ExplodeTileNonRecursiveWithDelay(TileRef(&piece), Combo::kExplosionDelay));
}

}  // namespace

Tile* ColorBombCombo::Bomb() const {
    return PieceOfKind(tileA, tileB, PieceKind::ColorBomb);
}

void ColorBombCombo::Resolve(GameBoard& board, const std::vector<TileRef>& tiles, FxPool* fxPool) {
    if (Tile* bomb = Bomb()) StartDelayedExplosion(board, *bomb);
    if (const Tile* dragged = tileB.get(); dragged && fxPool) {
        PlaceComboEffect(fxPool->colorBombExplosion.get(), dragged->transform().position());
    }
    PlayBoardSound("ColorBomb");
}

void ColorBombCombo::TurnCandiesIntoSpecials(GameBoard& board, const std::vector<TileRef>& tiles,
                                             CandyColor color,
                                             const std::function<Tile*(int x, int y)>& create) const {
    // Nothing settles the board until the bomb goes: no swap may reach the specials meanwhile.
    board.inputLocked = true;
    std::vector<TileRef> generated;
    const int width = board.width();
    for (int index = static_cast<int>(tiles.size()) - 1; index >= 0; --index) {
        Tile* piece = tiles[static_cast<std::size_t>(index)].get();
        if (!piece || piece->candyColor() != color) continue;
        // The candy goes back to its pool at once and uncounted: the special that takes its cell counts
        // and scores when it goes off. Left for a delayed explosion, its pooled copy could be taken by a
        // refill first, and that candy would be the one destroyed.
        board.ReturnTileToPool(piece);
        if (Tile* special = create(index % width, index / width)) generated.emplace_back(special);
    }
    PlayBoardSound("ColorBomb");
    board.ExplodeGeneratedTiles(std::move(generated));
}

void TwoColorBombCombo::Resolve(GameBoard& board, const std::vector<TileRef>& tiles, FxPool* fxPool) {
    for (auto it = tiles.rbegin(); it != tiles.rend(); ++it) {
        Tile* piece = it->get();
        if (piece && (piece->IsCandy() || piece->IsColorBomb())) board.ExplodeTileNonRecursive(piece);
    }
    PlayBoardSound("ColorBomb");
    board.ApplyGravity();
}

void ColorBombWithCandyCombo::Resolve(GameBoard& board, const std::vector<TileRef>& tiles, FxPool* fxPool) {
    Tile* a = tileA.get();
    Tile* candy = a && a->IsCandy() ? a : tileB.get();
    Tile* bomb = candy == a ? tileB.get() : a;
    const auto color = candy ? candy->candyColor() : std::nullopt;
    if (!bomb || !color) return;
    // Nothing settles the board for 0.7 s: no swap may take the bomb or its targets meanwhile.
    board.inputLocked = true;
    for (auto it = tiles.rbegin(); it != tiles.rend(); ++it) {
        Tile* piece = it->get();
        if (!piece || piece->candyColor() != color) continue;
        board.ColorBombApplyAnimation(bomb, piece);
        StartDelayedExplosion(board, *bomb);
        StartDelayedExplosion(board, *piece);
    }
    PlayBoardSound("ColorBomb");
}

void ColorBombWithStripedCandyCombo::Resolve(GameBoard& board, const std::vector<TileRef>& tiles,
                                             FxPool* fxPool) {
    ColorBombCombo::Resolve(board, tiles, fxPool);
    const Tile* striped = PieceOfKind(tileA, tileB, PieceKind::StripedCandy);
    const auto color = striped ? striped->candyColor() : std::nullopt;
    if (!color) return;
    TurnCandiesIntoSpecials(board, tiles, *color, [&board, c = *color](int x, int y) {
        return Engine::Random::Range(0, 2) == 0 ? board.CreateHorizontalStripedTile(x, y, c)
                                                : board.CreateVerticalStripedTile(x, y, c);
    });
}

void ColorBombWithWrappedCandyCombo::Resolve(GameBoard& board, const std::vector<TileRef>& tiles,
                                             FxPool* fxPool) {
    ColorBombCombo::Resolve(board, tiles, fxPool);
    const Tile* wrapped = PieceOfKind(tileA, tileB, PieceKind::WrappedCandy);
    const auto color = wrapped ? wrapped->candyColor() : std::nullopt;
    if (!color) return;
    TurnCandiesIntoSpecials(board, tiles, *color,
                            [&board, c = *color](int x, int y) { return board.CreateWrappedTile(x, y, c); });
}

}  // namespace Lumora::Game::Common
