/*
 * Loads small boards written as rows of cell codes and checks what the line detectors, the shape
 * detectors, the per-pass selection and the swap search report for them. The fixture's helpers
 * turn the pieces in each result back into (column, row) pairs through the grid's index. The
 * expected lists therefore fix both the cells and their order. Every load replaces the previous
 * board, so results are converted before the next one. The last test compares the swap search with
 * a slower reckoning that really moves the pieces.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "game/common/Match.h"
#include "game/common/MatchDetector.h"
#include "tests/board/BoardTestSupport.h"

namespace Lumora::Tests {
namespace {

using Game::Common::GameBoard;
using Game::Common::Match;
using Game::Common::MatchDetector;
using Game::Common::MatchType;
using Cell = std::pair<int, int>;
using Cells = std::vector<Cell>;

class MatchDetection : public BoardTest {
protected:
    // Keeps the order of match.tiles, which the shape tests rely on to tell the anchor from the
    // cells that follow it.
    Cells CellsOf(const Match& match) {
        Cells cells;
        for (const auto& tile : match.tiles) {
            // The index runs along the rows: on a board 5 wide, index 7 gives 7 % 5 = 2 and 7 / 5
            // = 1, so the cell (2, 1).
            const int index = board().grid().IndexOf(tile.get());
            cells.emplace_back(index % board().width(), index / board().width());
        }
        return cells;
    }

    // Asks one detector directly, with no choice made between overlapping results, so the same
    // cell may appear in several of the returned matches.
    std::vector<Cells> Detect(const MatchDetector& detector) {
        std::vector<Cells> found;
        for (const Match& match : detector.DetectMatches(board())) found.push_back(CellsOf(match));
        return found;
    }

    // Each selected match as its type and cells.
    std::vector<std::pair<MatchType, Cells>> Selection() {
        // DetectPassMatches mixes kinds in one list and settles which of them go together, so the
        // type is kept next to the cells and the order of the list is part of the expectation.
        std::vector<std::pair<MatchType, Cells>> selected;
        for (const Match& match : board().DetectPassMatches())
            selected.emplace_back(match.type, CellsOf(match));
        return selected;
    }
};

// The expected lists belong to the two line detectors run separately on the same board. An empty
// list means that the detector must find nothing there.
struct LineCase {
    const char* name;
    std::vector<std::string> rows;
    std::vector<Cells> horizontal;
    std::vector<Cells> vertical;
};

// In the case with the breakers, the reds stand in groups of two between the bomb, the blocker and
// the collectable. A detector that skipped or matched any of these would join two groups into a
// run of at least four and fail.
TEST_F(MatchDetection, LinesAreMaximalRunsOfCandiesInScanOrder) {
    const std::vector<LineCase> cases = {
        {"a row of five is one match", {"R R R R R"}, {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}}, {}},
        {"two runs split by another candy",
         {"R R R G R R R"},
         {{{0, 0}, {1, 0}, {2, 0}}, {{4, 0}, {5, 0}, {6, 0}}},
         {}},
        {"striped and wrapped candies match by colour",
         {"R Rh Rw Rv"},
         {{{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
         {}},
        {"colour bomb, blocker and collectable break a line", {"R R * R R M R R c R R"}, {}, {}},
        {"rows from the top, columns from the left",
         {"G . B B B", "G . . . Y", "G P P P Y", ". . . . Y"},
         {{{2, 0}, {3, 0}, {4, 0}}, {{1, 2}, {2, 2}, {3, 2}}},
         {{{0, 0}, {0, 1}, {0, 2}}, {{4, 1}, {4, 2}, {4, 3}}}},
        {"a run reaching the last cell", {". G G G", ". . . G"}, {{{1, 0}, {2, 0}, {3, 0}}}, {}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoadRows(c.rows);
        EXPECT_EQ(Detect(board().horizontalMatchDetector), c.horizontal);
        EXPECT_EQ(Detect(board().verticalMatchDetector), c.vertical);
    }
}

// A board is given to both shape detectors, so an empty list also states that the other kind of
// shape must not be reported for it.
struct ShapeCase {
    const char* name;
    std::vector<std::string> rows;
    std::vector<Cells> tShaped;
    std::vector<Cells> lShaped;
};

// The anchor belongs to the pattern and need not be the end of the line. In T2 the row has four
// reds and the crossing line is at column 3, so the three-cell bar starts at (1, 1). The list is
// then that bar, the crossing cells (3, 0) and (3, 2), and last the extra red (0, 1).
TEST_F(MatchDetection, ShapesListAnchorThenPatternCellsThenExtensions) {
    const std::vector<ShapeCase> cases = {
        {"T1: crossing line through the left end",
         {". R . . .", ". R R R .", ". R . . ."},
         {{{1, 1}, {2, 1}, {3, 1}, {1, 0}, {1, 2}}},
         {}},
        {"T2: crossing line through the right end, bar extended left",
         {". . . R", "R R R R", ". . . R"},
         {{{1, 1}, {2, 1}, {3, 1}, {3, 0}, {3, 2}, {0, 1}}},
         {}},
        {"T3: stem up from the middle, extended up",
         {". . R . .", ". . R . .", ". . R . .", ". R R R ."},
         {{{2, 3}, {1, 3}, {3, 3}, {2, 2}, {2, 1}, {2, 0}}},
         {}},
        {"T4: stem down, bar extended both ways; two Ls share its corner",
         {"R R R R R", ". . R . .", ". . R . ."},
         {{{2, 0}, {1, 0}, {3, 0}, {2, 1}, {2, 2}, {0, 0}, {4, 0}}},
         {{{2, 0}, {3, 0}, {4, 0}, {2, 1}, {2, 2}}, {{2, 0}, {1, 0}, {0, 0}, {2, 1}, {2, 2}}}},
        {"L1 with arms of three",
         {"R R R", "R . .", "R . ."},
         {},
         {{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}}}},
        {"L1 with a horizontal arm of four",
         {"R R R R", "R . . .", "R . . ."},
         {},
         {{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}, {3, 0}}}},
        {"L4: corner at the bottom right, arms left and up",
         {". . R . .", ". . R . .", "R R R . ."},
         {},
         {{{2, 2}, {1, 2}, {0, 2}, {2, 1}, {2, 0}}}},
        {"two T patterns at one anchor share the bar",
         {"R . R", "R R R", "R . R"},
         {{{0, 1}, {1, 1}, {2, 1}, {0, 0}, {0, 2}}, {{0, 1}, {1, 1}, {2, 1}, {2, 0}, {2, 2}}},
         {}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoadRows(c.rows);
        EXPECT_EQ(Detect(board().tShapedMatchDetector), c.tShaped);
        EXPECT_EQ(Detect(board().lShapedMatchDetector), c.lShaped);
    }
}

TEST_F(MatchDetection, ShapesAnchoredInTheLastTwoColumnsAreLeftToTheLines) {
    // A T whose stem hangs from column width - 2, and an L with its corner in the last column and its
    // arm pointing left: neither shape detector tests those anchors.
    for (const auto& rows : {std::vector<std::string>{". . R R R", ". . . R .", ". . . R ."},
                             std::vector<std::string>{". . R R R", ". . . . R", ". . . . R"}}) {
        LoadRows(rows);
        EXPECT_TRUE(board().tShapedMatchDetector.DetectMatches(board()).empty());
        EXPECT_TRUE(board().lShapedMatchDetector.DetectMatches(board()).empty());
        // Column 3 of the first board and column 4 of the second hold three reds, counting the
        // bar's cell, so the plain detector still finds that line.
        EXPECT_EQ(board().verticalMatchDetector.DetectMatches(board()).size(), 1u);
        // The stem shares the bar's cell, so the pass takes only the bar.
        const std::vector<std::pair<MatchType, Cells>> onlyTheBar = {
            {MatchType::Horizontal, {{2, 0}, {3, 0}, {4, 0}}}};
        EXPECT_EQ(Selection(), onlyTheBar);
    }
}

TEST_F(MatchDetection, ATAnywhereLeavesLShapesForALaterPass) {
    // The blue corner at (4, 0) is outside the last two of the seven columns, so the L detector
    // could take it. Its absence from the selection comes from the T alone.
    LoadRows({
        "G . . . B B B",
        "G G G . B . .",
        "G . . . B . .",
    });
    // Cell (4, 0) stands in both blue lines. Beside a T, two lines that cross each other are both
    // kept, whereas the bar and stem in the test above yield only the bar. The T's own row and
    // column are not listed again as lines.
    const std::vector<std::pair<MatchType, Cells>> expected = {
        {MatchType::TShaped, {{0, 1}, {1, 1}, {2, 1}, {0, 0}, {0, 2}}},
        // The L's arms are plain lines here: they share nothing with the T.
        {MatchType::Horizontal, {{4, 0}, {5, 0}, {6, 0}}},
        {MatchType::Vertical, {{4, 0}, {4, 1}, {4, 2}}},
    };
    EXPECT_EQ(Selection(), expected);
}

TEST_F(MatchDetection, LShapesLeadWhenThereIsNoT) {
    LoadRows({
        "B B B . R R R",
        "B . . . . . .",
        "B . . G G G .",
    });
    // The blue row and column are covered by the L and do not return as lines. The remaining
    // horizontals follow from the top row down.
    const std::vector<std::pair<MatchType, Cells>> expected = {
        {MatchType::LShaped, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}}},
        {MatchType::Horizontal, {{4, 0}, {5, 0}, {6, 0}}},
        {MatchType::Horizontal, {{3, 2}, {4, 2}, {5, 2}}},
    };
    EXPECT_EQ(Selection(), expected);
}

TEST_F(MatchDetection, WithoutShapesHorizontalsComeBeforeVerticals) {
    LoadRows({
        ". . . . P",
        "O Y Y Y P",
        ". . . . P",
    });
    // The purple column starts at (4, 0), ahead of the yellow row in reading order, yet comes
    // second: the kind decides the order, not the position. The two share no cell, so both stay.
    const std::vector<std::pair<MatchType, Cells>> expected = {
        {MatchType::Horizontal, {{1, 1}, {2, 1}, {3, 1}}},
        {MatchType::Vertical, {{4, 0}, {4, 1}, {4, 2}}},
    };
    EXPECT_EQ(Selection(), expected);
}

TEST_F(MatchDetection, SingleCellTestsCountTheWholeLineThroughTheCell) {
    LoadRows({
        "R R R * G",
        "B . . . G",
        "B . . . O",
        "O . . . G",
    });
    EXPECT_TRUE(board().HasHorizontalMatch(1, 0));
    // The end of the run counts as much as its middle, because the cells are counted in both
    // directions from the one asked about.
    EXPECT_TRUE(board().HasHorizontalMatch(0, 0));
    EXPECT_FALSE(board().HasHorizontalMatch(3, 0));  // the colour bomb
    EXPECT_FALSE(board().HasVerticalMatch(0, 1));    // two blues
    EXPECT_FALSE(board().HasMatch(4, 1));            // two greens, then orange
    EXPECT_TRUE(board().HasMatch(2, 0));
    // The board is 5 by 4, so this cell lies outside it. The answer is a plain false.
    EXPECT_FALSE(board().HasMatch(9, 9));
}

TEST_F(MatchDetection, PossibleSwapsTryEveryNeighbourPairInReadingOrder) {
    LoadRows({
        "R R G R",
        "G B R B",
    });
    std::vector<std::pair<Cell, Cell>> swaps;
    for (const GameBoard::Swap& swap : board().DetectPossibleSwaps()) {
        const int a = board().grid().IndexOf(swap.tileA.get());
        const int b = board().grid().IndexOf(swap.tileB.get());
        swaps.push_back({{a % 4, a / 4}, {b % 4, b / 4}});
    }
    // Exchanging (2, 0) with its right neighbour makes the top row R R R G, and with the cell
    // below it R R R R. Each pair is listed once, from its left or upper cell, and the right
    // neighbour comes before the lower one.
    const std::vector<std::pair<Cell, Cell>> expected = {{{2, 0}, {3, 0}}, {{2, 0}, {2, 1}}};
    EXPECT_EQ(swaps, expected);
    EXPECT_EQ(board().possibleSwaps.size(), expected.size()) << "set-up keeps the same list";
    EXPECT_EQ(Rows(), (std::vector<std::string>{"R R G R", "G B R B"})) << "trial exchanges are undone";
}

TEST_F(MatchDetection, PossibleSwapsMoveAnyPieceButNeverAnEmptyCell) {
    // Moving the red at index 3 into the gap at index 4 would line it up with the reds at 5 and 6.
    // That pair must still be missing from the result, which leaves only the exchange of 2 and 3.
    LoadRows({"R R M R . R R"});
    const auto swaps = board().DetectPossibleSwaps();
    ASSERT_EQ(swaps.size(), 1u);
    EXPECT_EQ(board().grid().IndexOf(swaps[0].tileA.get()), 2) << "the marshmallow may be exchanged";
    EXPECT_EQ(board().grid().IndexOf(swaps[0].tileB.get()), 3);
}

// The search exchanges only the cells' codes; exchanging the pieces themselves on the grid and asking
// HasMatch must give the same swaps, on boards of every kind of piece.
TEST_F(MatchDetection, PossibleSwapsAgreeWithExchangingThePiecesThemselves) {
    // Plain colours are entered twice so that lines come up often enough, while "." and "#" supply
    // cells without a piece.
    const std::vector<std::string> codes = {"R",  "G",  "B", "R", "G", "B", "Rh",
                                            "Gv", "Bw", "*", "M", "c", ".", "#"};
    // A fixed seed, with the remainder taken directly instead of through a distribution, gives the
    // same 40 boards on every run.
    std::mt19937 random(4);
    // The trailing underscore keeps the counter from hiding the fixture's board(), which is called
    // inside the loop.
    for (int board_ = 0; board_ < 40; ++board_) {
        std::vector<std::string> rows;
        for (int y = 0; y < 7; ++y) {
            std::string row;
            for (int x = 0; x < 8; ++x) row += (x ? " " : "") + codes[random() % codes.size()];
            rows.push_back(row);
        }
        LoadRows(rows);
        std::vector<std::pair<int, int>> expected;
        const auto tryExchange = [&](int x, int y, int ox, int oy) {
            Game::Common::Tile* p = board().GetTile(x, y);
            Game::Common::Tile* q = board().GetTile(ox, oy);
            if (!p || !q) return;
            board().SetTile(q, x, y);
            board().SetTile(p, ox, oy);
            // Either end may complete a line, since both pieces have moved.
            if (board().HasMatch(x, y) || board().HasMatch(ox, oy)) {
                expected.emplace_back(board().grid().CellIndex(x, y), board().grid().CellIndex(ox, oy));
            }
            // Both pieces go back before the next pair is tried. Otherwise later trials, and the
            // search below, would work on a changed board.
            board().SetTile(p, x, y);
            board().SetTile(q, ox, oy);
        };
        // The lists are compared in order, so this scan has to visit pairs as the search does:
        // right neighbour first, then the one below. The bounds leave out the missing neighbours
        // of the last column and last row.
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 8; ++x) {
                if (x < 7) tryExchange(x, y, x + 1, y);
                if (y < 6) tryExchange(x, y, x, y + 1);
            }
        }
        std::vector<std::pair<int, int>> found;
        for (const GameBoard::Swap& swap : board().DetectPossibleSwaps()) {
            found.emplace_back(board().grid().IndexOf(swap.tileA.get()),
                               board().grid().IndexOf(swap.tileB.get()));
        }
        // Stops at the first board that differs and prints its rows, enough to rebuild it in a
        // test of its own.
        ASSERT_EQ(found, expected) << ::testing::PrintToString(rows);
    }
}

}  // namespace
}  // namespace Lumora::Tests
