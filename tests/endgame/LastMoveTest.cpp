/*
 * A real drag spends the only move, and the level is decided when the board comes to rest, not
 * when the move is made. Both cases play the same match and differ in the goal alone. The scene is
 * made and tied to the board before the level is laid out, and each case then reads the outcome
 * and popups from that scene.
 */
#include <gtest/gtest.h>

#include "game/common/GameBoard.h"
#include "tests/endgame/EndGameTestSupport.h"
#include "tests/moves/MoveTestSupport.h"

namespace Lumora::Tests {
namespace {

using json = nlohmann::json;
using Game::Common::LevelOutcome;
namespace EndPopups = Game::Scenes::EndPopups;

// Dragging (2, 0) right makes R R R in the top row: 180 points.
const std::vector<std::string> kOneMatch = {"R R G R B", "G B Y O P", "Y O P B G", "B G O Y R", "P Y B G O"};

class LastMove : public MoveTest {
protected:
    Game::Scenes::GameScene& gameScene() { return *scene().gameScene; }
};

TEST_F(LastMove, TheLastMoveWinsWhenItMeetsTheGoalsAndElseRunsOutAfterTheFirstSettle) {
    const struct {
        const char* name;
        int goal;
        LevelOutcome outcome;
        std::string_view popup;
    } cases[] = {
        {"goals met", 150, LevelOutcome::Won, EndPopups::kWin},
        {"goals open", 5000, LevelOutcome::OutOfMoves, EndPopups::kNoMovesOrTime},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The scene of the previous case is already finished and would end the wait below at once.
        auto& fresh = Engine::CreateGameObject("GameScene").AddComponent<Game::Scenes::GameScene>();
        fresh.SetGameBoard(&board());
        LoadRows(kOneMatch,
                 {{"limit", 1}, {"goals", json::array({ReachScore(c.goal)})}, {"awardSpecialCandies", true}});

        // Swaps G and R, turning R R G R B into R R R G B. The 180 points meet the goal of 150 but
        // not that of 5000.
        Drag(2, 0, 3, 0);
        EXPECT_EQ(board().currentLimit, 0);
        ASSERT_TRUE(host().RunUntil([&] { return fresh.gameFinished; }, 5));
        EXPECT_EQ(fresh.outcome(), c.outcome);
        EXPECT_FALSE(board().inputLocked) << "decided when the board first came to rest";
        // Taken as soon as the wait ends, so the popup's 0.75 s counts from the decision and not
        // from the drag.
        const double ended = Engine::Time::time();
        host().RunFor(1.0);
        EXPECT_EQ(PopupPaths(fresh), std::vector<std::string>{std::string(c.popup)});
        EXPECT_NEAR(PopupDelay(fresh, c.popup, ended), 0.75, 1e-6);
        EXPECT_FALSE(board().currentlyAwarding) << "no move is left to award";
    }
}

}  // namespace
}  // namespace Lumora::Tests
