/*
 * The end check compares the goals and the moves or time left, fixes the outcome at once and
 * requests the matching popup 0.75 s later. The tests lay out a level, force its limit or score,
 * call CheckEndGame() and then run the host past the delay. A decided outcome stands until
 * Continue() reopens play. The fixture with a game manager adds what outlives a level: the next
 * level unlocked and the lives, both kept in the test's own store.
 */
#include <gtest/gtest.h>

#include "game/common/GameBoard.h"
#include "game/common/GameManagerTemplates.h"
#include "game/common/LivesSystem.h"
#include "game/common/ProgressKeys.h"
#include "game/common/VediveVuravManager.h"
#include "tests/endgame/EndGameTestSupport.h"

namespace Lumora::Tests {
namespace {

using json = nlohmann::json;
using Game::Common::LevelOutcome;
namespace EndPopups = Game::Scenes::EndPopups;
namespace LevelKeys = Game::Common::LevelKeys;

constexpr double kPopupDelay = 0.75;
const std::vector<std::string> kBoard = {"R G B", "G B R", "B R G"};

// One row of the decision table: the state forced onto the board, then the outcome and popup it
// must lead to.
struct EndCase {
    const char* name;
    const char* limitType;
    int limitLeft;
    bool goalsMet;
    bool awardSpecialCandies;
    LevelOutcome outcome;
    // The popup 0.75 s after the check; empty when play goes on.
    std::string_view popup;
};

TEST_F(EndGameTest, DecidesAtOnceAndOpensTheResultPopupAfterTheEndDelay) {
    const EndCase cases[] = {
        {"moves left, goals open", "Moves", 3, false, false, LevelOutcome::Playing, ""},
        {"goals met with moves left", "Moves", 3, true, false, LevelOutcome::Won, EndPopups::kWin},
        {"the last move meets the goals", "Moves", 0, true, true, LevelOutcome::Won, EndPopups::kWin},
        {"last move spent, goals open", "Moves", 0, false, false, LevelOutcome::OutOfMoves,
         EndPopups::kNoMovesOrTime},
        {"time left, goals open", "Time", 20, false, false, LevelOutcome::Playing, ""},
        {"time levels get no award", "Time", 20, true, true, LevelOutcome::Won, EndPopups::kWin},
        {"time up, goals met", "Time", 0, true, false, LevelOutcome::Won, EndPopups::kWin},
        {"time up, goals open", "Time", 0, false, false, LevelOutcome::OutOfTime, EndPopups::kNoMovesOrTime},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A finished scene keeps its outcome and its popup list, so each row needs a new one.
        UseFreshScene();
        LoadRows(kBoard, {{"limitType", c.limitType},
                          {"limit", 5},
                          {"goals", json::array({ReachScore(100)})},
                          {"awardSpecialCandies", c.awardSpecialCandies}});
        // Overrides the limit of 5 that the level starts with, so it has to follow LoadRows().
        board().currentLimit = c.limitLeft;
        // Exactly the goal's 100 points: reaching the score is enough, it need not be passed.
        if (c.goalsMet) board().gameState.score = 100;

        const double checked = Now();
        gameScene().CheckEndGame();
        EXPECT_EQ(gameScene().outcome(), c.outcome);
        EXPECT_EQ(gameScene().gameFinished, c.outcome != LevelOutcome::Playing);
        // Two won rows have awards switched on and still get none: one has no move left, the other
        // is a time level.
        EXPECT_FALSE(board().currentlyAwarding) << "awards are only for moves left";

        // Brackets the delay: nothing may be requested at 0.74 s, and the popup has to be there at
        // 0.76 s.
        host().RunFor(kPopupDelay - 0.01);
        EXPECT_TRUE(Popups().empty());
        host().RunFor(0.02);
        if (c.popup.empty()) {
            EXPECT_TRUE(Popups().empty());
        } else {
            EXPECT_EQ(Popups(), std::vector<std::string>{std::string(c.popup)});
            EXPECT_NEAR(PopupDelay(c.popup, checked), kPopupDelay, 1e-6);
        }
    }
}

TEST_F(EndGameTest, AFinishedLevelKeepsItsOutcomeWhateverLaterCascadesScore) {
    LoadRows(kBoard, {{"goals", json::array({ReachScore(100)})}});
    board().currentLimit = 0;
    gameScene().CheckEndGame();
    ASSERT_EQ(gameScene().outcome(), LevelOutcome::OutOfMoves);

    // A cascade of the same settle meets the goals after the check.
    board().UpdateScore(150);
    gameScene().CheckEndGame();
    host().RunFor(2.0);
    EXPECT_EQ(gameScene().outcome(), LevelOutcome::OutOfMoves);
    EXPECT_EQ(Popups(), std::vector<std::string>{std::string(EndPopups::kNoMovesOrTime)});
    // A win would have stored a next level, so its absence shows that the late score had no effect
    // on progress either.
    EXPECT_FALSE(LevelKeys::NextLevel.Exists());
}

const json kTimeLevel = {{"limitType", "Time"}, {"limit", 3}, {"goals", json::array({ReachScore(100)})}};

TEST_F(EndGameTest, ACountdownThatRunsOutEndsTheLevel) {
    LoadRows(kBoard, kTimeLevel);
    gameScene().StartGame();
    host().RunFor(2.5);
    EXPECT_EQ(gameScene().outcome(), LevelOutcome::Playing);
    // This brings the run to exactly the 3 s of the limit. No CheckEndGame() is called here, so
    // the countdown itself has to trigger it.
    host().RunFor(0.5);
    EXPECT_EQ(gameScene().outcome(), LevelOutcome::OutOfTime) << "the check runs when the countdown ends";
    EXPECT_EQ(board().currentLimit, 0);
}

TEST_F(EndGameTest, GoalsMetBeforeTheCountdownEndsWinAndStopIt) {
    LoadRows(kBoard, kTimeLevel);
    gameScene().StartGame();
    host().RunFor(1.5);
    // The score alone decides nothing; the level is won by the check that follows, with about half
    // of the 3 s left.
    board().UpdateScore(100);
    gameScene().CheckEndGame();
    EXPECT_EQ(gameScene().outcome(), LevelOutcome::Won);
    const std::string limitShown = scene().gameUi->shown().limitText;
    // The total reaches 4.5 s, past the 3 s limit. A countdown still running would have changed
    // the text shown or led to a second popup.
    host().RunFor(3.0);
    EXPECT_EQ(scene().gameUi->shown().limitText, limitShown);
    EXPECT_EQ(Popups(), std::vector<std::string>{std::string(EndPopups::kWin)});
}

TEST_F(EndGameTest, ContinueResumesPlayWithTheExtraMovesAndKeepsTheCounters) {
    // The number of extra moves comes from the configuration file, not from the level, so it is
    // written before play begins.
    board().configFile = WriteLevel(json{{"numExtraMoves", 5}}.dump());
    LoadRows(kBoard, {{"goals", json::array({ReachScore(100)})}});
    board().UpdateScore(40);
    board().currentLimit = 0;
    gameScene().CheckEndGame();
    ASSERT_TRUE(gameScene().gameFinished);

    gameScene().Continue();
    EXPECT_FALSE(gameScene().gameFinished);
    EXPECT_EQ(gameScene().outcome(), LevelOutcome::Playing);
    // The 5 extra moves land on a limit of 0, while the score of 40 is carried over.
    EXPECT_EQ(board().currentLimit, 5);
    EXPECT_EQ(board().gameState.score, 40);
    // With 40 of 100 points and 5 moves left the level is open again, so a new check must not
    // bring back the old outcome.
    gameScene().CheckEndGame();
    EXPECT_EQ(gameScene().outcome(), LevelOutcome::Playing);
}

// The game manager, for the level-unlock flag and the lives.
class EndGameWithManager : public EndGameTest {
protected:
    // The base set-up comes first because it prepares the board's host and the store. The template
    // has to be registered before it is instantiated by name, and the step runs before any test
    // reaches for the manager.
    void SetUp() override {
        EndGameTest::SetUp();
        Game::Common::RegisterGameManagerTemplates(host().engine());
        Engine::Instantiate(Game::Common::VediveVuravManager::TemplateName);
        host().Step();
    }
    // Dereferences the shared instance unchecked, so it may be called only once SetUp() has
    // created the manager.
    Game::Common::VediveVuravManager& manager() { return *Game::Common::VediveVuravManager::instance; }
};

TEST_F(EndGameWithManager, WinningTheNewestLevelOpensTheNextOneAndOlderLevelsChangeNothing) {
    const struct {
        const char* name;
        std::optional<int> storedNextLevel;
        int levelId;
        int nextLevel;
        bool unlocked;
    } cases[] = {
        {"first win, nothing stored", std::nullopt, 1, 2, true},
        {"0 is taken as 1", 0, 1, 2, true},
        {"newest level", 4, 4, 5, true},
        {"older level", 4, 2, 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous row stored; a missing key is a case of its own, distinct from a
        // stored 0.
        store.DeleteAll();
        if (c.storedNextLevel) LevelKeys::NextLevel.Set(*c.storedNextLevel);
        // Starts at the opposite of the expected value, so a check that leaves the flag alone
        // fails in every row, including the one that expects false.
        manager().unlockedNextLevel = !c.unlocked;
        UseFreshScene();
        LoadRows(kBoard, {{"id", c.levelId}, {"goals", json::array()}});
        gameScene().CheckEndGame();
        EXPECT_EQ(gameScene().outcome(), LevelOutcome::Won) << "a level without goals is won at once";
        // Winning level 4 with 4 stored gives 5, while winning level 2 with 4 stored leaves 4.
        EXPECT_EQ(LevelKeys::NextLevel.Get(), c.nextLevel);
        EXPECT_EQ(manager().unlockedNextLevel, c.unlocked);
    }
}

TEST_F(EndGameWithManager, LosingCostsOneLifeHoweverOftenMoreMovesWereBought) {
    namespace LivesKeys = Game::Common::LivesKeys;
    LivesKeys::NumLives.Set(3);
    LoadRows(kBoard, {{"goals", json::array({ReachScore(100)})}});
    // Three times the moves run out and play is continued. Continue() hands out moves again, so
    // the limit is put back to 0 at the start of each round.
    for (int offer = 0; offer < 3; ++offer) {
        board().currentLimit = 0;
        gameScene().CheckEndGame();
        host().RunFor(1.0);
        gameScene().Continue();
    }
    EXPECT_EQ(LivesKeys::NumLives.Get(), 3) << "buying more moves costs no life";
    board().currentLimit = 0;
    gameScene().CheckEndGame();
    host().RunFor(1.0);
    // Giving up is what costs the life, 3 to 2, and not any of the four times the moves ran out.
    gameScene().OpenLosePopup();
    EXPECT_EQ(LivesKeys::NumLives.Get(), 2);
    // The list keeps the earlier out-of-moves popups, so the lose popup is looked for at its end.
    EXPECT_EQ(Popups().back(), EndPopups::kLose);
}

}  // namespace
}  // namespace Lumora::Tests
