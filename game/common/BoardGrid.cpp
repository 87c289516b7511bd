/*
 * Sizes the board's two parallel grids, pieces and byte codes, and keeps them in step on each
 * write.
 */
#include "game/common/BoardGrid.h"

#include <algorithm>

namespace Lumora::Game::Common {

void BoardGrid::Reset(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    stride_ = width_ + 2 * kPadding;
    const auto cells = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    tiles_.assign(cells, TileRef());
    holes_.assign(cells, false);
    // Negative sizes count as 0. A 9 x 9 board has 81 cells, a stride of 15 and 15 * 15 = 225
    // codes.
    codes_.assign(static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height_ + 2 * kPadding),
                  kEmpty);
}

void BoardGrid::Set(Tile* tile, int x, int y) {
    if (!Contains(x, y)) return;
    tiles_[CellIndex(x, y)] = TileRef(tile);
    // The code is a copy taken now: a piece whose colour changes later must be set again, or scans
    // see the old colour.
    codes_[PaddedIndex(x, y)] = CodeOf(tile);
}

int BoardGrid::IndexOf(const Tile* tile) const {
    if (!tile) return -1;
    const Engine::HandleId id = tile->handleId();
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        if (tiles_[i].id() == id) return static_cast<int>(i);
    }
    return -1;
}

std::uint8_t BoardGrid::CodeOf(const Tile* tile) {
    if (!tile) return kEmpty;
    const auto color = tile->candyColor();
    return color ? static_cast<std::uint8_t>(*color) : kNonCandy;
}

}  // namespace Lumora::Game::Common
