/*
 * Finds lines of three and the moves that would make one by asking the grid about the codes of its
 * cells. The single-cell tests feed HasMatch, while the swap search goes over the whole board and
 * hands back pairs of tile handles.
 */
#include "game/common/GameBoard.h"
#include "game/common/MatchSelection.h"

namespace Lumora::Game::Common {

// The bounds test comes first, so a padded index is worked out only for a cell on the board.
bool GameBoard::HasHorizontalMatch(int x, int y) const {
    return grid_.Contains(x, y) && grid_.InLineOfThree(grid_.PaddedIndex(x, y), 1);
}

bool GameBoard::HasVerticalMatch(int x, int y) const {
    return grid_.Contains(x, y) && grid_.InLineOfThree(grid_.PaddedIndex(x, y), grid_.stride());
}

bool GameBoard::HasMatch(int x, int y) const {
    return HasHorizontalMatch(x, y) || HasVerticalMatch(x, y);
}

// Each cell is paired only with its right and lower neighbour, so a pair is tested once: a 3 by 2
// board gives 4 horizontal and 3 vertical pairs.
std::vector<GameBoard::Swap> GameBoard::DetectPossibleSwaps() {
    std::vector<Swap> swaps;
    swaps.reserve(32);
    const int w = width();
    const int h = height();
    const int stride = grid_.stride();
    for (int y = 0; y < h; ++y) {
        // The padded index reads codes and the plain index finds tiles; both must advance
        // together.
        int cell = grid_.PaddedIndex(0, y);
        int tileIndex = grid_.CellIndex(0, y);
        for (int x = 0; x < w; ++x, ++cell, ++tileIndex) {
            if (grid_.Code(cell) == BoardGrid::kEmpty) continue;
            if (x < w - 1 && grid_.Code(cell + 1) != BoardGrid::kEmpty && grid_.ExchangeMakesLine(cell, 1)) {
                swaps.push_back({grid_.At(tileIndex), grid_.At(tileIndex + 1)});
            }
            if (y < h - 1 && grid_.Code(cell + stride) != BoardGrid::kEmpty &&
                grid_.ExchangeMakesLine(cell, stride)) {
                swaps.push_back({grid_.At(tileIndex), grid_.At(tileIndex + w)});
            }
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
