#pragma once

#include <cstddef>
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
    // Whether two cells of the board share a side: the only pairs a swap or a switch exchanges.
    bool AreDirectNeighbours(int cellA, int cellB) const {
        const int dx = cellA % width_ - cellB % width_;
        const int dy = cellA / width_ - cellB / width_;
        return dx * dx + dy * dy == 1;
    }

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
    // Whether the candy at a padded index lies in a line of three or more along `step` (1: the row,
    // stride(): the column). Only two cells each way can matter; the border stops every look at the edge.
    bool InLineOfThree(int padded, std::ptrdiff_t step) const {
        const std::uint8_t* cell = codes_.data() + padded;
        const std::uint8_t color = *cell;
        if (!IsCandyCode(color)) return false;
        const bool before1 = cell[-step] == color;
        const bool before2 = before1 && cell[-2 * step] == color;
        const bool after1 = cell[step] == color;
        const bool after2 = after1 && cell[2 * step] == color;
        return 1 + before1 + before2 + after1 + after2 >= 3;
    }
    bool InAnyLineOfThree(int padded) const {
        return InLineOfThree(padded, 1) || InLineOfThree(padded, stride_);
    }
    // Whether exchanging the pieces of cell `first` and its neighbour `first + step` (step 1: right,
    // stride(): below) would put either of them in a line of three, as if tested on the exchanged grid.
    bool ExchangeMakesLine(int first, std::ptrdiff_t step) const {
        const std::uint8_t* a = codes_.data() + first;
        const std::uint8_t* b = a + step;
        const std::uint8_t p = *a;
        const std::uint8_t q = *b;
        if (p == q) return InAnyLineOfThree(first) || InAnyLineOfThree(first + step);
        // After the exchange a holds q and b holds p. Along the exchange a line through a can only run
        // away from b and one through b away from a; across it, the neighbours are unchanged.
        const std::ptrdiff_t across = step == 1 ? stride_ : 1;
        const bool aLines =
            IsCandyCode(q) && ((a[-step] == q && a[-2 * step] == q) || PairAround(a, q, across));
        return aLines || (IsCandyCode(p) && ((b[step] == p && b[2 * step] == p) || PairAround(b, p, across)));
    }

    static bool IsCandyCode(std::uint8_t code) { return code < kNonCandy; }
    // Two cells of `color` next to `cell` along `step` that would make a line of three with it.
    static bool PairAround(const std::uint8_t* cell, std::uint8_t color, std::ptrdiff_t step) {
        const bool before = cell[-step] == color;
        const bool after = cell[step] == color;
        return (before && (after || cell[-2 * step] == color)) || (after && cell[2 * step] == color);
    }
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
