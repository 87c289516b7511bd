#include <array>
#include <cstddef>

#include "game/common/BoardGrid.h"
#include "game/common/GameBoard.h"
#include "game/common/MatchDetector.h"

namespace Lumora::Game::Common {

namespace {

struct Offset {
    int dx;
    int dy;
};

// A walk that adds cells from `start` on in steps of `step` while they match.
struct Extension {
    Offset start;
    Offset step;
};

// Cells besides the anchor that must all match, then the extensions, walked in order.
struct Pattern {
    std::array<Offset, 4> cells;
    std::array<Extension, 3> extensions;
    int extensionCount;
};

constexpr Offset kLeft{-1, 0};
constexpr Offset kRight{1, 0};
constexpr Offset kUp{0, -1};
constexpr Offset kDown{0, 1};

constexpr std::array<Pattern, 4> kTPatterns = {{
    {{{{1, 0}, {2, 0}, {0, -1}, {0, 1}}}, {{{{3, 0}, kRight}, {{0, -2}, kUp}, {{0, 2}, kDown}}}, 3},
    {{{{1, 0}, {2, 0}, {2, -1}, {2, 1}}}, {{{{-1, 0}, kLeft}, {{2, -2}, kUp}, {{2, 2}, kDown}}}, 3},
    {{{{-1, 0}, {1, 0}, {0, -1}, {0, -2}}}, {{{{-2, 0}, kLeft}, {{2, 0}, kRight}, {{0, -3}, kUp}}}, 3},
    {{{{-1, 0}, {1, 0}, {0, 1}, {0, 2}}}, {{{{-2, 0}, kLeft}, {{2, 0}, kRight}, {{0, 3}, kDown}}}, 3},
}};

constexpr std::array<Pattern, 4> kLPatterns = {{
    {{{{1, 0}, {2, 0}, {0, 1}, {0, 2}}}, {{{{3, 0}, kRight}, {{0, 3}, kDown}}}, 2},
    {{{{1, 0}, {2, 0}, {0, -1}, {0, -2}}}, {{{{3, 0}, kRight}, {{0, -3}, kUp}}}, 2},
    {{{{-1, 0}, {-2, 0}, {0, 1}, {0, 2}}}, {{{{-3, 0}, kLeft}, {{0, 3}, kDown}}}, 2},
    {{{{-1, 0}, {-2, 0}, {0, -1}, {0, -2}}}, {{{{-3, 0}, kLeft}, {{0, -3}, kUp}}}, 2},
}};

// Every offset of the tables lies within the grid's border, so codes are read without bounds checks.
static_assert(BoardGrid::kPadding >= 3);

Match MakeShape(const BoardGrid& grid, MatchType type, const Pattern& pattern, int x, int y,
                std::uint8_t color) {
    Match match(type);
    match.AddTile(grid.At(grid.CellIndex(x, y)));
    for (const Offset& cell : pattern.cells) match.AddTile(grid.At(grid.CellIndex(x + cell.dx, y + cell.dy)));
    for (int e = 0; e < pattern.extensionCount; ++e) {
        const Extension& extension = pattern.extensions[static_cast<std::size_t>(e)];
        // The border never matches, so every walk stops inside the board.
        for (int cx = x + extension.start.dx, cy = y + extension.start.dy; grid.CodeAt(cx, cy) == color;
             cx += extension.step.dx, cy += extension.step.dy) {
            match.AddTile(grid.At(grid.CellIndex(cx, cy)));
        }
    }
    return match;
}

// Anchors run rows from the top, then columns up to width - 3; the last two columns are never anchors.
// `plausible` rejects an anchor early from the cells that all of the detector's patterns share.
template <class Plausible>
std::vector<Match> DetectShapes(const BoardGrid& grid, MatchType type, const std::array<Pattern, 4>& patterns,
                                Plausible plausible) {
    const int stride = grid.stride();
    std::array<std::array<int, 4>, 4> offsets{};
    for (std::size_t p = 0; p < patterns.size(); ++p) {
        for (std::size_t c = 0; c < 4; ++c)
            offsets[p][c] = patterns[p].cells[c].dy * stride + patterns[p].cells[c].dx;
    }
    std::vector<Match> matches;
    const int height = grid.height();
    const int lastAnchor = grid.width() - 3;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = grid.FirstCode() + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x <= lastAnchor; ++x) {
            const std::uint8_t* anchor = row + x;
            const std::uint8_t color = *anchor;
            if (!BoardGrid::IsCandyCode(color) || !plausible(anchor, color)) continue;
            for (std::size_t p = 0; p < patterns.size(); ++p) {
                const auto& cells = offsets[p];
                if (anchor[cells[0]] == color && anchor[cells[1]] == color && anchor[cells[2]] == color &&
                    anchor[cells[3]] == color) {
                    if (matches.empty()) matches.reserve(4);
                    matches.push_back(MakeShape(grid, type, patterns[p], x, y, color));
                }
            }
        }
    }
    return matches;
}

}  // namespace

std::vector<Match> TshapedMatchDetector::DetectMatches(const GameBoard& board) const {
    // Every T pattern holds the cell right of its anchor, and the one after it or the one to its left.
    return DetectShapes(board.grid(), MatchType::TShaped, kTPatterns,
                        [](const std::uint8_t* anchor, std::uint8_t color) {
                            return anchor[1] == color && (anchor[2] == color || anchor[-1] == color);
                        });
}

std::vector<Match> LshapedMatchDetector::DetectMatches(const GameBoard& board) const {
    // Every L pattern holds the two cells on one side of its anchor, and the two above or below it.
    const std::ptrdiff_t stride = board.grid().stride();
    return DetectShapes(board.grid(), MatchType::LShaped, kLPatterns,
                        [stride](const std::uint8_t* anchor, std::uint8_t color) {
                            return ((anchor[1] == color && anchor[2] == color) ||
                                    (anchor[-1] == color && anchor[-2] == color)) &&
                                   ((anchor[stride] == color && anchor[2 * stride] == color) ||
                                    (anchor[-stride] == color && anchor[-2 * stride] == color));
                        });
}

}  // namespace Lumora::Game::Common
