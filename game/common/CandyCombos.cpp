/*
 * Clears the area for a swap of two striped or wrapped candies, centred on the cell of tileB. The
 * line combos gather their pieces in a LineSweep, which shows the effects as it goes, and only
 * then explode them; the double wrapped combo explodes its square cell by cell. Without a tileB
 * each Resolve does nothing; otherwise it ends with a sound and ApplyGravity.
 */
#include "game/common/CandyCombos.h"

#include <algorithm>
#include <vector>

#include "game/common/BoardSounds.h"
#include "game/common/FxPool.h"
#include "game/common/GameBoard.h"
#include "game/common/StripedCandy.h"

namespace Lumora::Game::Common {

namespace {

// The pieces of whole rows, then whole columns, each listed once; every cell a line crosses shows the
// line effect of its direction, the crossings both.
class LineSweep {
public:
    LineSweep(GameBoard& board, FxPool* fxPool) : board_(board), fxPool_(fxPool) {}

    void AddRow(int y) {
        // Lines off the board are skipped, so callers may pass centre - 1 and centre + 1
        // unchecked: with the centre in row 0, row -1 drops out and rows 0 and 1 remain.
        if (y < 0 || y >= board_.height()) return;
        for (int x = 0; x < board_.width(); ++x) {
            if (Tile* piece = board_.GetTile(x, y)) Add(*piece, StripeDirection::Horizontal);
        }
    }

    void AddColumn(int x) {
        if (x < 0 || x >= board_.width()) return;
        for (int y = 0; y < board_.height(); ++y) {
            if (Tile* piece = board_.GetTile(x, y)) Add(*piece, StripeDirection::Vertical);
        }
    }

    void ExplodeAll() const {
        for (Tile* piece : pieces_) board_.ExplodeTileNonRecursive(piece);
    }

private:
    void Add(Tile& piece, StripeDirection direction) {
        // The search keeps a piece where lines cross from being exploded twice. The effect below
        // is outside the test, so a crossing still shows one for each direction.
        if (std::find(pieces_.begin(), pieces_.end(), &piece) == pieces_.end()) pieces_.push_back(&piece);
        if (fxPool_)
            PlaceComboEffect(fxPool_->GetStripedCandyExplosionPool(direction), piece.transform().position());
    }

    GameBoard& board_;
    FxPool* fxPool_;
    std::vector<Tile*> pieces_;
};

StripeDirection DirectionOf(const Tile* tile) {
    // The cast is valid only because the kind is checked first. Null and pieces of other kinds
    // count as horizontal.
    return tile && tile->kind() == PieceKind::StripedCandy ? static_cast<const StripedCandy*>(tile)->direction
                                                           : StripeDirection::Horizontal;
}

}  // namespace

void TwoStripedCandyCombo::Resolve(GameBoard& board, const std::vector<TileRef>& tiles, FxPool* fxPool) {
    const Tile* centre = tileB.get();
    if (!centre) return;
    const int x = centre->x;
    const int y = centre->y;
    const StripeDirection a = DirectionOf(tileA.get());
    const StripeDirection b = DirectionOf(centre);
    LineSweep sweep(board, fxPool);
    if (a == StripeDirection::Horizontal && b == StripeDirection::Horizontal) {
        for (int row = y - 1; row <= y + 1; ++row) sweep.AddRow(row);
    } else if (a == StripeDirection::Vertical && b == StripeDirection::Vertical) {
        for (int column = x - 1; column <= x + 1; ++column) sweep.AddColumn(column);
    } else {
        // One of each direction gives the same cross whichever piece was dragged. On a full 9 x 9
        // board that is 9 + 9 - 1 = 17 pieces.
        sweep.AddRow(y);
        sweep.AddColumn(x);
    }
    sweep.ExplodeAll();
    PlayBoardSound("LineVerticalHorizontal");
    board.ApplyGravity();
}

void WrappedWithStripedCandyCombo::Resolve(GameBoard& board, const std::vector<TileRef>& tiles,
                                           FxPool* fxPool) {
    const Tile* centre = tileB.get();
    if (!centre) return;
    LineSweep sweep(board, fxPool);
    // Away from the edges of a full 9 x 9 board this gathers 27 + 27 - 9 = 45 pieces, the nine
    // crossings being listed once.
    for (int row = centre->y - 1; row <= centre->y + 1; ++row) sweep.AddRow(row);
    for (int column = centre->x - 1; column <= centre->x + 1; ++column) sweep.AddColumn(column);
    sweep.ExplodeAll();
    PlayBoardSound("LineVerticalHorizontal");
    board.ApplyGravity();
}

void TwoWrappedCandyCombo::Resolve(GameBoard& board, const std::vector<TileRef>& tiles, FxPool* fxPool) {
    const Tile* centre = tileB.get();
    if (!centre) return;
    constexpr int kReach = 2;
    // The bounds are read from centre again on every pass, and its position after the loop, so
    // ExplodeTileNonRecursive must leave the piece in place while this runs.
    for (int y = centre->y - kReach; y <= centre->y + kReach; ++y) {
        for (int x = centre->x - kReach; x <= centre->x + kReach; ++x) {
            if (Tile* piece = board.GetTile(x, y)) board.ExplodeTileNonRecursive(piece);
        }
    }
    if (fxPool) PlaceComboEffect(fxPool->wrappedCandyExplosion.get(), centre->transform().position());
    PlayBoardSound("CandyWrap");
    board.ApplyGravity();
}

}  // namespace Lumora::Game::Common
