/*
 * Loads small boards written as rows of cell codes, resolves one pass of matches and checks what
 * the pass leaves: new special candies, broken blockers, set-off candies and goal tallies. A test
 * starts the pass either through a real drag followed by RunToFirstPass, or by calling
 * HandleMatches directly. Either way it reads the board before the pieces fall, since gravity and
 * refills would hide the result. RunUntilQuiet then plays out the cascades, and some tests check
 * again once the board rests. The cases of a table share one board, so each case reloads it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/common/BoardInvariants.h"
#include "game/common/LevelEnums.h"
#include "platform/engine/Random.h"
#include "tests/moves/MoveTestSupport.h"

namespace Lumora::Tests {
namespace {

using Game::Common::CandyColor;
using Game::Common::ElementType;
using Game::Common::GameBoard;
using Game::Common::SpecialBlockType;

class MatchResolution : public MoveTest {};

// The first row is the top one and y grows downwards, so {"Rh@1,2"} means a red horizontal stripe
// in column 1, third row. In the first case R goes from (0,2) to (1,2) and completes column 1,
// rows 0 to 3.
struct SwapCase {
    const char* name;
    std::vector<std::string> rows;
    int fromX, fromY, toX, toY;
    // What the first pass leaves, before anything falls.
    std::vector<std::string> specials;
};

// In the case of two lines of four, dragging R from (2,2) to (1,2) sends G the other way. Red then
// fills column 1 and green column 2, both over rows 0 to 3, yet only Rh@1,2 may appear.
TEST_F(MatchResolution, ASwapsSpecialCandyDependsOnTheShapeAndLandsWhereTheSwappedPiecesWent) {
    const std::vector<SwapCase> cases = {
        {"a vertical line of four from a sideways swap: horizontal stripe where the dragged candy landed",
         {"B R O P Y", "O R Y B G", "R Y G O P", "G R P Y B", "P Y B G O"},
         0,
         2,
         1,
         2,
         {"Rh@1,2"}},
        {"a horizontal line of four from an upward swap: vertical stripe",
         {"R R B R Y", "O P R B G", "Y B G O P", "G O P Y B", "P Y B G O"},
         2,
         1,
         2,
         0,
         {"Rv@2,0"}},
        {"the dragged candy is not in the line: where the other one landed, in its colour",
         {"B R O P Y", "O R Y B G", "R Y G O P", "G R P Y B", "P Y B G O"},
         1,
         2,
         0,
         2,
         {"Rh@1,2"}},
        {"a line of five: colour bomb",
         {"R R B R R", "O P R B G", "Y B G O P", "G O P Y B", "P Y B G O"},
         2,
         1,
         2,
         0,
         {"*@2,0"}},
        {"a T shape: wrapped",
         {"B G R P Y", "O R O R G", "Y B R O P", "G O R Y B", "P Y B G O"},
         2,
         0,
         2,
         1,
         {"Rw@2,1"}},
        {"an L shape: wrapped",
         {"B R O P Y", "O G R R G", "Y R G O P", "G R P Y B", "P Y B G O"},
         1,
         0,
         1,
         1,
         {"Rw@1,1"}},
        {"two lines of four: only the first selected one makes a special candy",
         {"B R G P Y", "O R G B P", "Y G R O P", "G R G Y B", "P Y B P O"},
         2,
         2,
         1,
         2,
         {"Rh@1,2"}},
        {"a striped candy in the first line: no special candy from it or from any later line",
         {"B Rv G P Y", "O R G B P", "Y G R O P", "G R G Y B", "P Y B P O"},
         2,
         2,
         1,
         2,
         {}},
    };
    for (const SwapCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoadRows(c.rows);
        Drag(c.fromX, c.fromY, c.toX, c.toY);
        // Stops here if the drag started no swap; otherwise the later checks would read a board on
        // which nothing was resolved.
        ASSERT_TRUE(board().currentlySwapping);
        RunToFirstPass();
        ASSERT_FALSE(board().currentlySwapping);
        // The list is compared whole, so a missing special candy, an extra one or one in the wrong
        // cell fails the case. An empty list demands that none was made.
        EXPECT_EQ(SpecialCandies(), c.specials);
        // Plays out the falls and cascades so that the next case loads onto a resting board, and
        // fails the case if the board never settles.
        ASSERT_TRUE(RunUntilQuiet());
    }
}

struct CascadeCase {
    const char* name;
    std::vector<std::string> rows;
    GameBoard::SwapDirection lastSwap;
    // The one special candy the pass leaves, and the cells it may stand in.
    std::string code;
    std::vector<std::pair<int, int>> cells;
};

// No piece was dragged here, so there is no landing cell to expect. Each case lists all the cells
// of its line as allowed and fixes only the code, whose stripe follows the last swap: Vertical
// gives "Rv", Horizontal gives "Bh".
TEST_F(MatchResolution, ACascadesSpecialCandyTakesARandomCellOfItsMatchAndTheLastSwapsDirection) {
    const std::vector<CascadeCase> cases = {
        {"a line of four after a vertical swap",
         {"R R R R Y", "O P Y B G", "Y B G O P"},
         GameBoard::SwapDirection::Vertical,
         "Rv",
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {"a line of four after a sideways swap",
         {"G O P Y B", "B B B B O", "Y P G O P"},
         GameBoard::SwapDirection::Horizontal,
         "Bh",
         {{0, 1}, {1, 1}, {2, 1}, {3, 1}}},
        {"a line of six: colour bomb",
         {"Y Y Y Y Y Y", "O P G B O P"},
         GameBoard::SwapDirection::Horizontal,
         "*",
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}},
        {"a line of three before it leaves the permission to the line of four",
         {"R R R O Y", "O P Y B G", "G G G G P"},
         GameBoard::SwapDirection::Horizontal,
         "Gh",
         {{0, 2}, {1, 2}, {2, 2}, {3, 2}}},
    };
    // Four seeds vary the random choice of cell, so a rule that holds for one choice only is more
    // likely to show up.
    for (int seed = 1; seed <= 4; ++seed) {
        for (const CascadeCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
            // Seeding again for each case keeps it repeatable on its own, whatever random numbers
            // the cascades of the earlier cases used up.
            Engine::Random::InitState(static_cast<std::uint64_t>(seed));
            LoadRows(c.rows);
            // Set by hand because no swap has taken place to set it.
            board().swapDirection = c.lastSwap;
            ASSERT_TRUE(board().HandleMatches(false));
            const auto specials = SpecialCandies();
            // Has to stop the test on failure, since specials[0] is read next.
            ASSERT_EQ(specials.size(), 1u);
            // Splits the entry at the '@': "Rv@2,0" gives the code "Rv" and the cell "2,0".
            // Searching is needed because codes differ in length, "*" being one character.
            const auto at = specials[0].find('@');
            EXPECT_EQ(specials[0].substr(0, at), c.code);
            const bool inMatch = std::any_of(c.cells.begin(), c.cells.end(), [&](const auto& cell) {
                return specials[0].substr(at + 1) ==
                       std::to_string(cell.first) + "," + std::to_string(cell.second);
            });
            EXPECT_TRUE(inMatch) << specials[0];
            ASSERT_TRUE(RunUntilQuiet());
        }
    }
}

// In the first case the marshmallow at (1,0) touches both the red line in column 0 and the green
// one in column 2, and still counts as 1. With Rv the stripe also takes the O at the bottom of
// column 0 but leaves M; with Rh it clears the top row, M and G included.
TEST_F(MatchResolution, PlainMatchesBreakTheBlockersBesideThemOnceButNotWhenAStripedCandyIsInPlay) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int marshmallows;
        std::vector<std::string> after;
    };
    const std::vector<Case> cases = {
        {"a marshmallow between two lines is counted once",
         {"R M G", "R O G", "R P G", "O Y P"},
         1,
         {". . .", ". O .", ". P .", "O Y P"}},
        {"a striped candy in the line leaves its neighbours",
         {"Rv M G", "R O Y", "R P G", "O Y P"},
         0,
         {". M G", ". O Y", ". P G", ". Y P"}},
        {"unless its line reaches them",
         {"Rh M G", "R O Y", "R P G", "O Y P"},
         1,
         {". . .", ". O Y", ". P G", "O Y P"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadRows(c.rows);
        ASSERT_TRUE(board().HandleMatches(true));
        // No frame has run since HandleMatches, so the cleared cells still show as ".".
        EXPECT_EQ(Rows(), c.after);
        // The second case expects 0 right after the first counted 1, so the tally has to start
        // afresh with each load.
        EXPECT_EQ(board().gameState.collectedSpecialBlocks[SpecialBlockType::Marshmallow], c.marshmallows);
        ASSERT_TRUE(RunUntilQuiet());
    }
}

TEST_F(MatchResolution, AChocolateALineTakesCountsAsDestroyed) {
    // No blocker beside the match breaks with a striped candy in play, but the stripe's own line takes the
    // last chocolate: the chocolate goal sees it, and no chocolate may grow this turn.
    LoadRows({"Rh R R O C", "G O P Y B"});
    // The line is the three reds in columns 0 to 2; the stripe carries on along the row through O
    // to the chocolate in column 4.
    ASSERT_TRUE(board().HandleMatches(true));
    EXPECT_EQ(board().gameState.collectedSpecialBlocks[SpecialBlockType::Chocolate], 1);
    EXPECT_TRUE(board().gameState.destroyedAllChocolates);
    EXPECT_TRUE(board().explodedChocolate);
    ASSERT_TRUE(RunUntilQuiet());
}

TEST_F(MatchResolution, ANewSpecialCandyPutsWhatHeldItsCellBackInThePool) {
    LoadRows({"R G B", "G B R"});
    // Called straight on a cell that holds G, without a match to empty it first, so the call
    // itself has to deal with the old piece.
    ASSERT_NE(board().CreateColorBomb(1, 0), nullptr);
    EXPECT_EQ(Code(1, 0), "*");
    EXPECT_TRUE(Game::Common::CheckBoardInvariants(board()).empty());
}

TEST_F(MatchResolution, StrongSyrupTakesTwoHits) {
    // The red line takes the cell first; the blue pieces then fall together over it.
    LoadRows({"B", "B", "R", "R/S", "R", "B", "G"}, {{"availableColors", {"Orange", "Purple", "Yellow"}}});
    ASSERT_TRUE(board().HandleMatches(true));
    // The first hit turns S into s and counts as Syrup2; the red above it is gone, so the cell
    // shows no piece.
    EXPECT_EQ(Code(0, 3), "./s");
    EXPECT_EQ(board().gameState.collectedElements[ElementType::Syrup2], 1);
    EXPECT_EQ(board().gameState.collectedElements[ElementType::Syrup1], 0);
    // With rows 2 to 4 empty, the two blues from the top drop to rows 3 and 4 and meet the blue in
    // row 5. That line covers the syrup cell and gives the second hit.
    ASSERT_TRUE(RunUntilQuiet());
    EXPECT_EQ(board().ElementAt(0, 3), ElementType::None);
    EXPECT_EQ(board().gameState.collectedElements[ElementType::Syrup1], 1);
    EXPECT_EQ(Plays("Syrup"), 2);
}

TEST_F(MatchResolution, StripedAndWrappedCandiesSetEachOtherOff) {
    // The red line's stripe clears row 1, which holds a wrapped candy; its square reaches a vertical stripe
    // in column 5, which clears that column. A colour bomb in the row goes without clearing its colour;
    // the unbreakable block stays.
    LoadRows({
        "B G O P Y G O",
        "Rh R R U * Bw O",
        "G O P Y B G Gv",
        "O P Y B G O P",
        "P Y B G O P Y",
    });
    ASSERT_TRUE(board().HandleMatches(true));
    // The stripe empties row 1 except U. The square round the wrapped candy at (5,1) empties
    // columns 4 to 6 of rows 0 to 2, and the Gv it reaches at (6,2) empties the rest of x = 6,
    // down to row 4.
    EXPECT_EQ(Rows(), (std::vector<std::string>{
                          "B G O P . . .",
                          ". . . U . . .",
                          "G O P Y . . .",
                          "O P Y B G O .",
                          "P Y B G O P .",
                      }));
    EXPECT_TRUE(SpecialCandies().empty());
    // The two are Bw at (5,1) and the B at (4,2), inside its square. The other blues stay on the
    // board, which shows that the bomb at (4,1) did not take them.
    EXPECT_EQ(board().gameState.collectedCandies[CandyColor::Blue], 2)
        << "the wrapped candy and one below it";
}

TEST_F(MatchResolution, CascadesAfterAMovePraiseTheSecondFourthAndSixthPassInARow) {
    // One column whose lines close up one after another as each is taken out: seven passes in a row.
    // The refill brings only colours the column does not use, so it can add passes but not take any.
    LoadRows({"R", "R", "B", "B", "G", "G", "R", "R", "B", "B", "G",
              "G", "R", "R", "R", "G", "B", "R", "G", "B", "R"},
             {{"availableColors", {"Orange", "Purple", "Yellow"}}});
    // The first pass takes the three reds in rows 12 to 14. That joins G G above to the G below,
    // then B B to B, R R to R and so on outwards, until the two reds at the top meet the last one
    // at the bottom in pass seven.
    ASSERT_TRUE(board().HandleMatches(true));
    ASSERT_TRUE(RunUntilQuiet(120));
    using Game::Common::ComplimentType;
    EXPECT_EQ(
        board().shownCompliments,
        (std::vector<ComplimentType>{ComplimentType::Good, ComplimentType::Super, ComplimentType::Yummy}));
    // A lower bound, because refills from three colours may line up by chance and lengthen the
    // chain.
    EXPECT_GE(board().consecutiveCascades, 6);
}

}  // namespace
}  // namespace Lumora::Tests
