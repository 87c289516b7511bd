#include "game/common/BoardGrid.h"
#include "game/common/GameBoard.h"
#include "game/common/MatchDetector.h"

namespace Lumora::Game::Common {

namespace {

// Maximal runs of three or more equal candies along `lines` lines of `length` cells. Line l starts at
// first + l * lineStep in the code grid and at l * tileLineStep among the pieces; its cells follow at
// cellStep and tileCellStep.
std::vector<Match> DetectRuns(const BoardGrid& grid, MatchType type, int lines, int length,
                              std::ptrdiff_t lineStep, std::ptrdiff_t cellStep, int tileLineStep,
                              int tileCellStep) {
    std::vector<Match> matches;
    const std::uint8_t* first = grid.FirstCode();
    for (int line = 0; line < lines; ++line) {
        const std::uint8_t* codes = first + line * lineStep;
        int i = 0;
        while (i < length - 2) {
            const std::uint8_t color = codes[i * cellStep];
            if (!BoardGrid::IsCandyCode(color) || codes[(i + 1) * cellStep] != color) {
                ++i;
                continue;
            }
            // A pair that the third cell does not continue cannot start a run at its second cell either.
            if (codes[(i + 2) * cellStep] != color) {
                i += 2;
                continue;
            }
            int end = i + 3;
            while (end < length && codes[end * cellStep] == color) ++end;
            if (matches.empty()) matches.reserve(16);
            Match& match = matches.emplace_back(type);
            match.tiles.reserve(static_cast<std::size_t>(end - i));
            for (int k = i; k < end; ++k) match.AddTile(grid.At(line * tileLineStep + k * tileCellStep));
            i = end;
        }
    }
    return matches;
}

}  // namespace

std::vector<Match> HorizontalMatchDetector::DetectMatches(const GameBoard& board) const {
    const BoardGrid& grid = board.grid();
    return DetectRuns(grid, MatchType::Horizontal, grid.height(), grid.width(), grid.stride(), 1,
                      grid.width(), 1);
}

std::vector<Match> VerticalMatchDetector::DetectMatches(const GameBoard& board) const {
    const BoardGrid& grid = board.grid();
    return DetectRuns(grid, MatchType::Vertical, grid.width(), grid.height(), 1, grid.stride(), 1,
                      grid.width());
}

}  // namespace Lumora::Game::Common
