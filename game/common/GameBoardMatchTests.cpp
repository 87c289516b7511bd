/*
 * Finds lines of three by comparing cell codes, and finds possible moves by trying them out.
 * DetectPossibleSwaps exchanges two codes in the grid, runs the line test on both cells and puts
 * the codes back, so the grid ends as it began.
 */
#include "game/common/GameBoard.h"
#include "game/common/MatchSelection.h"

namespace Lumora::Game::Common {

namespace {

// Whether the candy coded at padded index `cell` lies in a line of three along `step`. Only two cells
// each way can matter, and the grid's border stops every look at the edge.
bool InLineOfThree(const BoardGrid& grid, int cell, int step) {
    const std::uint8_t color = grid.Code(cell);
    if (!BoardGrid::IsCandyCode(color)) return false;
    // The second cell counts only if the first one matches, so a gap ends the run. Codes 3 3 [3] 5
    // give 1 + 1 + 1 = 3, a line; 3 5 [3] 3 give 1 + 1 = 2, none.
    const bool before1 = grid.Code(cell - step) == color;
    const bool before2 = before1 && grid.Code(cell - 2 * step) == color;
    const bool after1 = grid.Code(cell + step) == color;
    const bool after2 = after1 && grid.Code(cell + 2 * step) == color;
    return 1 + before1 + before2 + after1 + after2 >= 3;
}

bool InAnyLineOfThree(const BoardGrid& grid, int cell) {
    return InLineOfThree(grid, cell, 1) || InLineOfThree(grid, cell, grid.stride());
}

}  // namespace

bool GameBoard::HasHorizontalMatch(int x, int y) const {
    return grid_.Contains(x, y) && InLineOfThree(grid_, grid_.PaddedIndex(x, y), 1);
}

bool GameBoard::HasVerticalMatch(int x, int y) const {
    return grid_.Contains(x, y) && InLineOfThree(grid_, grid_.PaddedIndex(x, y), grid_.stride());
}

bool GameBoard::HasMatch(int x, int y) const {
    return HasHorizontalMatch(x, y) || HasVerticalMatch(x, y);
}

// Not const, because the trials write to the grid for a moment.
std::vector<GameBoard::Swap> GameBoard::DetectPossibleSwaps() {
    std::vector<Swap> swaps;
    swaps.reserve(32);
    // The trial exchanges swap the cells' codes only: the match tests read nothing else.
    const auto tryExchange = [&](int cell, int other, int tileIndex, int otherTileIndex) {
        if (grid_.Code(other) == BoardGrid::kEmpty) return;
        grid_.SwapCodes(cell, other);
        // Both cells are tested, since either of the two moved candies may complete a line.
        if (InAnyLineOfThree(grid_, cell) || InAnyLineOfThree(grid_, other)) {
            swaps.push_back({grid_.At(tileIndex), grid_.At(otherTileIndex)});
        }
        // Exchanging again undoes the trial. Without it the next pair would be judged on a changed
        // board.
        grid_.SwapCodes(cell, other);
    };
    const int w = width();
    const int h = height();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int cell = grid_.PaddedIndex(x, y);
            if (grid_.Code(cell) == BoardGrid::kEmpty) continue;
            const int tileIndex = grid_.CellIndex(x, y);
            // Right and down only, so a pair is tried once, and the last column and row have no
            // partner there.
            if (x < w - 1) tryExchange(cell, cell + 1, tileIndex, tileIndex + 1);
            if (y < h - 1) tryExchange(cell, cell + grid_.stride(), tileIndex, tileIndex + w);
        }
    }
    return swaps;
}

std::vector<Match> GameBoard::DetectPassMatches() const {
    auto tShaped = tShapedMatchDetector.DetectMatches(*this);
    auto lShaped = lShapedMatchDetector.DetectMatches(*this);
    auto horizontal = horizontalMatchDetector.DetectMatches(*this);
    auto vertical = verticalMatchDetector.DetectMatches(*this);
    return SelectPassMatches(std::move(tShaped), std::move(lShaped), std::move(horizontal),
                             std::move(vertical));
}

}  // namespace Lumora::Game::Common
