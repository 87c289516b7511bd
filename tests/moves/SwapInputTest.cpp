/*
 * Plays drags on a five-by-five board frame by frame and checks which of them become swaps, what a
 * swap costs and how long it holds the board. Drags go through the same input path as in play, and
 * the tests count frames from the one in which the swap starts. The move limit, the rows and the
 * "Error" sound together tell apart an accepted swap, a refused one and a drag that was ignored.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/moves/MoveTestSupport.h"

namespace Lumora::Tests {
namespace {

using Game::Common::GameBoard;

// No line anywhere, and none after any one exchange: every colour once per row and column.
const std::vector<std::string> kNoMatch = {
    "B G O P Y", "O P Y B G", "Y B G O P", "G O P Y B", "P Y B G O",
};

// Dragging (2, 1) up makes R R R in the top row.
const std::vector<std::string> kOneMatch = {
    "R R B P Y", "O P R B G", "Y B G O P", "G O P Y B", "P Y B G O",
};

class SwapInput : public MoveTest {};

TEST_F(SwapInput, MatchingSwapExchangesAtOnceSpendsAMoveAndLocksForAQuarterSecond) {
    LoadRows(kOneMatch);
    // Exchanges the R at (2,1) with the B above it, which completes R R R in columns 0 to 2 of the
    // top row.
    Drag(2, 1, 2, 0);
    // The grid and the pieces' own cells change when the swap starts; the move is spent then too.
    EXPECT_EQ(Code(2, 0), "R");
    EXPECT_EQ(Code(2, 1), "B");
    EXPECT_EQ(board().GetTile(2, 0)->y, 0);
    EXPECT_EQ(board().GetTile(2, 1)->y, 1);
    EXPECT_EQ(board().swapDirection, GameBoard::SwapDirection::Vertical);
    EXPECT_EQ(board().currentLimit, 19);
    EXPECT_FALSE(board().selectedTile);

    // The swap started a frame ago and lasts 15 frames.
    host().Step(13);
    // The release was the swap's first frame, so 14 of the 15 have now passed.
    EXPECT_TRUE(board().currentlySwapping);
    EXPECT_EQ(Code(0, 0), "R") << "nothing resolves before the pieces arrive";
    host().Step(1);
    EXPECT_FALSE(board().currentlySwapping);
    EXPECT_TRUE(board().inputLocked) << "the pass hands the board to gravity";
    // The pass has cleared the line, and the cell is still empty because the new pieces have not
    // dropped in yet.
    EXPECT_EQ(Code(0, 0), ".");
    EXPECT_EQ(Plays("Error"), 0);
}

TEST_F(SwapInput, RefusedSwapGoesThereAndBackInFourTenthsWithAnErrorAndNoMove) {
    LoadRows(kNoMatch);
    const auto before = Rows();
    Drag(0, 0, 1, 0);
    EXPECT_EQ(Plays("Error"), 1);
    // One frame into the swap the grid already reads as before: only the pieces on screen travel
    // there and back, so their positions are checked separately below.
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(board().currentLimit, 20);
    EXPECT_FALSE(board().selectedTile);

    // Four tenths of a second are 24 frames. The release was the first, 22 more make 23, and the
    // single step after that ends the swap.
    host().Step(22);
    EXPECT_TRUE(board().currentlySwapping);
    host().Step(1);
    EXPECT_FALSE(board().currentlySwapping);
    for (int x : {0, 1}) {
        const Engine::Vec3 at = board().GetTile(x, 0)->transform().position();
        // Row 0 comes first in the list of positions, so the column alone is the index.
        EXPECT_NEAR(at.x, board().tilePositions[x].x, 1e-4) << "column " << x;
        EXPECT_NEAR(at.y, board().tilePositions[x].y, 1e-4) << "column " << x;
    }
    EXPECT_EQ(Rows(), before);
}

struct IgnoredDrag {
    const char* name;
    int pressX, pressY;
    // The cells the pointer passes over after the press, one frame each.
    std::vector<std::pair<int, int>> dragOver;
};

TEST_F(SwapInput, DragsThatCannotSwapDoNothing) {
    const std::vector<std::string> rows = {
        "B G/I O P Y", "O P Y B G", "Y M G O P", "G O P Y B", "P Y B G O",
    };
    const std::vector<IgnoredDrag> cases = {
        {"pressing an iced candy selects nothing", 1, 0, {{2, 0}}},
        {"onto an iced candy", 0, 0, {{1, 0}}},
        {"onto a blocker", 1, 1, {{1, 2}}},
        {"a blocker cannot be picked", 1, 2, {{0, 2}}},
        {"diagonally", 0, 0, {{1, 1}}},
        {"two cells away", 0, 0, {{2, 0}}},
    };
    for (const IgnoredDrag& c : cases) {
        SCOPED_TRACE(c.name);
        LoadRows(rows);
        // Keeps a candy picked in one case from still being selected in the next.
        board().selectedTile = {};
        Engine::Audio::log().Clear();
        const auto before = Rows();
        Press(c.pressX, c.pressY);
        for (const auto& [x, y] : c.dragOver) DragOver(x, y);
        Release();
        EXPECT_FALSE(board().currentlySwapping);
        EXPECT_EQ(Rows(), before);
        EXPECT_EQ(board().currentLimit, 20);
        // A refused swap would also leave the rows and the limit alone, but it plays "Error".
        // Silence shows that no swap was even tried.
        EXPECT_EQ(Plays("Error"), 0);
    }
}

// The pointer goes from (0,0) to a diagonal cell, then two cells along the row, then to (0,1) just
// below the start. The swap is judged from the pressed cell, not from the cell the pointer came
// from. It makes no line on this board, hence the "Error".
TEST_F(SwapInput, ADragThatStrayedStillSwapsOnceItReachesANeighbour) {
    LoadRows(kNoMatch);
    Press(0, 0);
    DragOver(1, 1);
    DragOver(2, 0);
    EXPECT_FALSE(board().currentlySwapping);
    DragOver(0, 1);
    EXPECT_TRUE(board().currentlySwapping);
    EXPECT_EQ(Plays("Error"), 1);
}

TEST_F(SwapInput, TouchesDuringASwapAreIgnored) {
    LoadRows(kOneMatch);
    Drag(2, 1, 2, 0);
    // These three frames fall within the 15 of the swap, so the board is still busy for the whole
    // gesture. A limit of 18 would mean that a second move had been spent.
    Press(4, 4);
    DragOver(4, 3);
    Release();
    EXPECT_FALSE(board().selectedTile);
    EXPECT_EQ(board().currentLimit, 19);
    EXPECT_EQ(Code(4, 4), "O");
}

TEST_F(SwapInput, TwoSpecialCandiesThatMakeNoLineSwapAsACombo) {
    LoadRows({"B G O P Y", "O Rh Gw B G", "Y B G O P", "G O P Y B", "P Y B G O"});
    // Brings Gw to (1,1) and Rh to (2,1). Neither lines up with its new neighbours, so without the
    // combo rule the swap would be refused, with an "Error" and the limit still at 20.
    Drag(2, 1, 1, 1);
    EXPECT_TRUE(board().currentlySwapping);
    EXPECT_EQ(Code(1, 1), "Gw");
    EXPECT_EQ(Code(2, 1), "Rh");
    EXPECT_EQ(board().currentLimit, 19);
    EXPECT_EQ(Plays("Error"), 0);
    ASSERT_TRUE(RunUntilQuiet());
    EXPECT_TRUE(SpecialCandies().empty()) << "the combo used both";
}

TEST_F(SwapInput, AMoveSpendsOneMoveAndNeverGoesBelowNothing) {
    struct Case {
        const char* limitType;
        int limit;
        int left;
    };
    // One move left goes to 0, and 0 stays 0 instead of turning to -1. Under a time limit a swap
    // costs nothing, so 30 stays 30.
    for (const Case& c : {Case{"Moves", 1, 0}, Case{"Moves", 0, 0}, Case{"Time", 30, 30}}) {
        SCOPED_TRACE(std::string(c.limitType) + " " + std::to_string(c.limit));
        LoadRows(kOneMatch, {{"limitType", c.limitType}, {"limit", c.limit}});
        Drag(2, 1, 2, 0);
        EXPECT_EQ(board().currentLimit, c.left);
        ASSERT_TRUE(RunUntilQuiet());
    }
}

}  // namespace
}  // namespace Lumora::Tests
