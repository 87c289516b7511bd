#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "game/common/Tile.h"

namespace Lumora::Game::Common {

// The board's cells: the piece in each cell (index x + y * width) and, kept in step by Set, a byte per
// cell that says what the match scans need to know. The byte grid has a border of kPadding empty cells
// on every side, so scans may look up to three cells past an edge without bounds checks.
class BoardGrid {
public:
    static constexpr int kPadding = 3;
    // Codes 0 to 5 are the colours of candies (plain, striped, wrapped).
    static constexpr std::uint8_t kNonCandy = 6;  // a piece that never matches
    static constexpr std::uint8_t kEmpty = 7;     // no piece (also holes and the border)

    // Sizes the grid to width x height empty cells, none of them a hole.
    void Reset(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool Contains(int x, int y) const { return x >= 0 && x < width_ && y >= 0 && y < height_; }
    int CellIndex(int x, int y) const { return x + y * width_; }

    // The piece of a cell; null for an empty cell or outside the board.
    Tile* Get(int x, int y) const { return Contains(x, y) ? tiles_[CellIndex(x, y)].get() : nullptr; }
    const TileRef& At(int cellIndex) const { return tiles_[cellIndex]; }
    const std::vector<TileRef>& tiles() const { return tiles_; }
    // Stores the piece (or null) in the cell; nothing outside the board.
    void Set(Tile* tile, int x, int y);
    // The cell index that holds the piece, or -1.
    int IndexOf(const Tile* tile) const;
    // Holes are not part of the board: nothing is ever placed in them.
    bool IsHole(int x, int y) const { return Contains(x, y) && holes_[CellIndex(x, y)]; }
    void SetHole(int x, int y) {
        if (Contains(x, y)) holes_[CellIndex(x, y)] = true;
    }

    // Byte grid access: (x, y) may lie up to kPadding cells outside the board.
    int stride() const { return stride_; }
    int PaddedIndex(int x, int y) const { return (y + kPadding) * stride_ + x + kPadding; }
    std::uint8_t Code(int paddedIndex) const { return codes_[paddedIndex]; }
    // The code of cell (0, 0); the others follow at +1 per column and +stride() per row.
    const std::uint8_t* FirstCode() const { return codes_.data() + PaddedIndex(0, 0); }
    std::uint8_t CodeAt(int x, int y) const { return codes_[PaddedIndex(x, y)]; }
    // Swaps the codes of two cells, for trial exchanges that leave the pieces where they are.
    void SwapCodes(int paddedA, int paddedB) { std::swap(codes_[paddedA], codes_[paddedB]); }

    static bool IsCandyCode(std::uint8_t code) { return code < kNonCandy; }
    static std::uint8_t CodeOf(const Tile* tile);

private:
    int width_ = 0;
    int height_ = 0;
    int stride_ = 2 * kPadding;
    std::vector<TileRef> tiles_;
    std::vector<bool> holes_;
    std::vector<std::uint8_t> codes_;
};

}  // namespace Lumora::Game::Common
