/*
 * A goal to destroy all chocolate completes when the goals are refreshed after the board's
 * destroyedAllChocolates flag has been set. The first test sets the flag by hand to isolate the
 * refresh; the second lets a match set it and follows the settle through to a won level.
 */
#include <gtest/gtest.h>

#include "game/common/Goal.h"
#include "game/scenes/GameScene.h"
#include "tests/moves/MoveTestSupport.h"

namespace Lumora::Tests {
namespace {

using Game::Common::DestroyAllChocolateGoal;
using Game::Common::LevelOutcome;

const nlohmann::json kChocolateLevel = {
    {"limit", 10},
    {"goals", nlohmann::json::array({{{"$type", "Lumora.Game.Common.DestroyAllChocolateGoal"}}})}};

class ChocolateGoal : public MoveTest {
protected:
    // Looked up on each call, so it follows the level laid out last. A missing goal or one of
    // another type throws instead of giving a bad reference.
    DestroyAllChocolateGoal& goal() {
        return dynamic_cast<DestroyAllChocolateGoal&>(*board().level.goals.at(0));
    }
};

TEST_F(ChocolateGoal, AGoalRefreshCompletesItOnceTheLastChocolateIsSeenGone) {
    LoadRows({"R G B", "G B R"}, kChocolateLevel);

    board().RefreshGoals();
    EXPECT_FALSE(goal().completed) << "chocolate is still on the board";

    // The tiles stay as they were; this flag alone turns the goal from open to completed.
    board().gameState.destroyedAllChocolates = true;
    board().RefreshGoals();
    board().RefreshGoals();
    EXPECT_TRUE(goal().completed);
    EXPECT_EQ(Plays("ReachedGoal"), 1) << "the goal is reached once, however often the row is refreshed";

    LoadRows({"R G B", "G B R"}, kChocolateLevel);
    EXPECT_FALSE(goal().completed) << "a level laid out anew starts with its goal open";
}

TEST_F(ChocolateGoal, ALevelIsWonWhenAMatchBreaksItsLastChocolate) {
    // The line breaks the chocolate beside it; the settle refreshes the goals and then checks the end.
    LoadRows({"R R R C", "G O P Y", "B Y G O"}, kChocolateLevel);
    scene().gameScene->StartGame();
    ASSERT_TRUE(board().HandleMatches(true));
    // The flag is set as soon as the match is handled, while the goal and the outcome are checked
    // once the board is quiet.
    EXPECT_TRUE(board().gameState.destroyedAllChocolates);

    ASSERT_TRUE(RunUntilQuiet());
    EXPECT_TRUE(goal().completed);
    EXPECT_EQ(scene().gameScene->outcome(), LevelOutcome::Won);
}

}  // namespace
}  // namespace Lumora::Tests
