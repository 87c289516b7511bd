#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/common/BoardInvariants.h"
#include "game/common/LevelEnums.h"
#include "platform/engine/Time.h"
#include "tests/moves/MoveTestSupport.h"

namespace Lumora::Tests {
namespace {

using Game::Common::CollectableType;
using Game::Common::Tile;

class Gravity : public MoveTest {
protected:
    // The distinct times at which the clip played, each once.
    std::vector<double> Moments(std::string_view clip) {
        std::vector<double> moments;
        for (double t : PlayTimes(clip)) {
            if (moments.empty() || t - moments.back() > 1e-6) moments.push_back(t);
        }
        return moments;
    }
    bool AtItsCell(int x, int y) {
        const Engine::Vec3 at = board().GetTile(x, y)->transform().position();
        const Engine::Vec3 centre = board().tilePositions[static_cast<std::size_t>(x + y * board().width())];
        return std::abs(at.x - centre.x) < 1e-4f && std::abs(at.y - centre.y) < 1e-4f;
    }
};

TEST_F(Gravity, PiecesFallAfterTheDelayLandHalfASecondLaterAndTheNextPassComesASecondAfterTheFall) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        // From the pass that explodes to the start of the fall.
        double fallDelay;
    };
    // One column whose lines close up as each goes: three passes. New pieces bring other colours.
    const std::vector<Case> cases = {
        {"plain candies: the next frame", {"G", "G", "B", "B", "R", "R", "R", "B", "G"}, 1.0 / 60},
        {"a striped candy in the line: half a second", {"G", "G", "B", "B", "R", "Rh", "R", "B", "G"}, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadRows(c.rows, {{"availableColors", {"Orange", "Purple", "Yellow"}}});
        Engine::Audio::log().Clear();
        ASSERT_TRUE(board().HandleMatches(true));
        ASSERT_TRUE(RunUntilQuiet());
        const auto passes = Moments("CandyMatch");
        const auto landings = Moments("CandyFalling");
        ASSERT_GE(passes.size(), 3u);
        ASSERT_GE(landings.size(), 1u);
        EXPECT_NEAR(landings[0] - passes[0], c.fallDelay + 0.5, 1e-6);
        EXPECT_NEAR(passes[1] - passes[0], c.fallDelay + 1.0, 1e-6);
        // The cascade keeps the rhythm: one pass a second after each fall, which follows its pass at once.
        EXPECT_NEAR(passes[2] - passes[1], 1.0 / 60 + 1.0, 1e-6);
    }
}

TEST_F(Gravity, PiecesFallThroughHolesStopAtBlockersAndNewOnesDropInAbove) {
    // Columns: a blocker holds a piece up and keeps the cells below it empty; holes are passed and never
    // filled; a piece stops on an unbreakable block; a column of new pieces, each four cells above its cell;
    // three new pieces over two that stay.
    LoadRows({
        "R G B Y .",
        ". # O . .",
        "M . . . .",
        ". # U . R",
        ". . P . G",
    });
    Tile* red = board().GetTile(0, 0);
    Tile* green = board().GetTile(1, 0);
    Tile* blue = board().GetTile(2, 0);
    Tile* orange = board().GetTile(2, 1);
    Tile* yellow = board().GetTile(3, 0);
    board().ApplyGravityInternal();

    EXPECT_EQ(board().GetTile(0, 1), red);
    EXPECT_NE(board().GetTile(0, 0), nullptr);
    EXPECT_EQ(board().GetTile(0, 3), nullptr);
    EXPECT_EQ(board().GetTile(0, 4), nullptr);
    EXPECT_EQ(board().GetTile(1, 4), green);
    EXPECT_EQ(board().GetTile(1, 1), nullptr);
    EXPECT_EQ(board().GetTile(1, 3), nullptr);
    EXPECT_NE(board().GetTile(1, 0), nullptr);
    EXPECT_NE(board().GetTile(1, 2), nullptr);
    EXPECT_EQ(board().GetTile(2, 1), blue);
    EXPECT_EQ(board().GetTile(2, 2), orange);
    EXPECT_EQ(board().GetTile(3, 4), yellow);
    EXPECT_EQ(red->y, 1);
    EXPECT_EQ(green->y, 4);
    EXPECT_EQ(yellow->y, 4);
    EXPECT_EQ(Code(2, 3), "U");
    EXPECT_EQ(Code(2, 4), "P");

    const float tileH = board().tileH;
    for (int y = 0; y < 4; ++y) {
        const Tile* fresh = board().GetTile(3, y);
        ASSERT_NE(fresh, nullptr);
        EXPECT_NEAR(fresh->transform().position().y, board().tilePositions[3 + y * 5].y + 4 * tileH, 1e-4)
            << y;
    }
    for (int y = 0; y < 3; ++y) {
        const Tile* fresh = board().GetTile(4, y);
        ASSERT_NE(fresh, nullptr);
        EXPECT_NEAR(fresh->transform().position().y, board().tilePositions[4 + y * 5].y + 3 * tileH, 1e-4)
            << y;
    }

    host().Step(29);
    EXPECT_FALSE(AtItsCell(3, 0));
    EXPECT_FALSE(AtItsCell(1, 4));
    host().Step(1);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
            if (board().GetTile(x, y)) {
                EXPECT_TRUE(AtItsCell(x, y)) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(Plays("CandyFalling"), 1) << "once for the pass, not per piece";
}

TEST_F(Gravity, NewPiecesAloneLandWithoutTheFallingSound) {
    LoadRows({". . .", "R G B", "G B R"});
    board().ApplyGravityInternal();
    host().Step(30);
    EXPECT_EQ(Plays("CandyFalling"), 0);
}

TEST_F(Gravity, CollectablesAreCollectedOnAnUnbreakableOrAboveAHoleButNotOnACandy) {
    LoadRows({"c c m", "U # R"});
    const int scoreBefore = board().gameState.score;
    board().ApplyGravity();
    ASSERT_TRUE(RunUntilQuiet());
    EXPECT_EQ(board().gameState.collectedCollectables[CollectableType::Cherry], 2);
    EXPECT_EQ(board().gameState.collectedCollectables[CollectableType::Watermelon], 0);
    EXPECT_EQ(Plays("Collectable"), 2);
    EXPECT_EQ(board().gameState.score - scoreBefore,
              2 * board().gameConfig.GetTileScore(Game::Common::TileScoreType::Collectable));
    EXPECT_EQ(Code(2, 0), "m");
    // The settle started by the collection refilled the cells.
    EXPECT_NE(board().GetTile(0, 0), nullptr);
    EXPECT_NE(board().GetTile(1, 0), nullptr);
    EXPECT_TRUE(Game::Common::CheckBoardInvariants(board()).empty());
}

TEST_F(Gravity, ChocolateSpreadsOnceForEachQuietBoardButNotAfterAMoveThatDestroyedOne) {
    // The red line breaks the chocolate beside it; the other one may not grow when the board rests.
    // New pieces in the top row cannot line up with the rows below.
    LoadRows({"R R R C", "G O P Y", "C B G O"});
    ASSERT_TRUE(board().HandleMatches(true));
    ASSERT_TRUE(RunUntilQuiet());
    EXPECT_EQ(Count("C"), 1);
    EXPECT_EQ(Plays("ChocolateExpand"), 0);
    EXPECT_FALSE(board().explodedChocolate) << "cleared when the board rests";

    for (int grown = 2; grown <= 3; ++grown) {
        board().ApplyGravity();
        ASSERT_TRUE(RunUntilQuiet());
        EXPECT_EQ(Count("C"), grown);
        EXPECT_EQ(Plays("ChocolateExpand"), grown - 1);
        EXPECT_TRUE(Game::Common::CheckBoardInvariants(board()).empty());
    }
}

TEST_F(Gravity, TheBoardRestsOnlyWhenTheLastSettleUnderWayFindsNothing) {
    // Two settles overlap; the first to find nothing must not unlock the board under the second.
    LoadRows({"C R G", "B O Y", "G B R"});
    board().ApplyGravity();
    board().StartRoutine(board().ApplyGravityAsync(0.5f));
    host().RunFor(1.2);
    EXPECT_EQ(board().settlingRoutines(), 1);
    EXPECT_TRUE(board().inputLocked);
    EXPECT_EQ(Count("C"), 1);
    ASSERT_TRUE(RunUntilQuiet());
    EXPECT_EQ(Count("C"), 2) << "one spread, when the board came to rest";
    EXPECT_EQ(Plays("ChocolateExpand"), 1);
}

TEST_F(Gravity, AChocolateWalledInByBlockersHolesAndEdgesNeverSpreads) {
    LoadRows({"C U R", "U # G", "B O C"});
    board().ApplyGravity();
    ASSERT_TRUE(RunUntilQuiet());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"C U R", "U # G", "B C C"}));
}

}  // namespace
}  // namespace Lumora::Tests
