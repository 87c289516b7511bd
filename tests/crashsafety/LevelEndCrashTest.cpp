/*
 * Wins a level on a store that snapshots each durable state, then holds every snapshot against the
 * progress rules. The fixture puts that store in use and starts the game manager; each case clears
 * the level's keys, sets a score, triggers the end of the game and waits for the win popup. The
 * final values are checked first, then the states passed through on the way.
 */
#include <gtest/gtest.h>

#include <optional>

#include "game/common/GameManagerTemplates.h"
#include "game/common/ProgressKeys.h"
#include "game/common/VediveVuravManager.h"
#include "tests/crashsafety/DurableStatesStore.h"
#include "tests/crashsafety/ProgressConsistency.h"
#include "tests/endgame/EndGameTestSupport.h"

namespace Lumora::CrashSafetyTests {
namespace {

using json = nlohmann::json;
namespace LevelKeys = Game::Common::LevelKeys;

const std::vector<std::string> kBoard = {"R G B", "G B R", "B R G"};

// A level scene with the game manager, on a store that keeps every state a crash could leave.
class LevelEndCrashTest : public Tests::EndGameTest {
protected:
    void SetUp() override {
        EndGameTest::SetUp();
        // In use before the manager exists, so that whatever it stores at its start lands here
        // too.
        Engine::Store::Use(&durable);
        Game::Common::RegisterGameManagerTemplates(host().engine());
        Engine::Instantiate(Game::Common::VediveVuravManager::TemplateName);
        host().Step();
        // The thresholds of the test level (1000, 2000 and 3000 points).
        Game::Common::Level level;
        level.id = 1;
        level.score1 = 1000;
        level.score2 = 2000;
        level.score3 = 3000;
        rules.levels.push_back(std::move(level));
        rules.maxLives = Game::Common::VediveVuravManager::instance->gameConfig.maxLives;
    }

    DurableStatesStore durable;
    ProgressRules rules;
};

TEST_F(LevelEndCrashTest, ACrashAnywhereInAWinLeavesTheNextLevelOpenOnlyWithThisLevelsResult) {
    const struct {
        const char* name;
        int scoreAtWin;
        // Points scored after the win, as the award's explosions do, before the win popup.
        int scoredAfterWin;
        // Empty means that no stars key may exist at all, not that it holds 0.
        std::optional<int> stars;
        int bestScore;
    } cases[] = {
        {"one star", 1500, 0, 1, 1500},
        {"the award earns a second star", 1500, 1000, 2, 2500},
        {"goals met below the first threshold", 500, 0, std::nullopt, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelKeys::NextLevel.Delete();
        LevelKeys::LevelStars(1).Delete();
        LevelKeys::LevelScore(1).Delete();
        // Comes after the deletes, because each one outside a batch is a state of its own, and a
        // half-cleared level would be reported as a broken rule.
        durable.ForgetStates();
        UseFreshScene();
        LoadRows(kBoard, {{"goals", json::array({Tests::ReachScore(100)})}, {"awardSpecialCandies", false}});
        board().gameState.score = c.scoreAtWin;
        gameScene().CheckEndGame();
        ASSERT_EQ(gameScene().outcome(), Game::Common::LevelOutcome::Won);
        // Raised after the outcome is settled, so the stored result must use the later score: 1500
        // + 1000 = 2500 passes the 2000 needed for two stars.
        board().gameState.score += c.scoredAfterWin;
        host().RunFor(1.0);
        ASSERT_TRUE(gameScene().winResult().has_value()) << "the win popup opened";

        EXPECT_EQ(LevelKeys::NextLevel.Get(), 2);
        EXPECT_EQ(LevelKeys::LevelStars(1).Exists(), c.stars.has_value());
        EXPECT_EQ(LevelKeys::LevelStars(1).Get(), c.stars.value_or(0));
        EXPECT_EQ(LevelKeys::LevelScore(1).Get(), c.bestScore);
        EXPECT_EQ(CheckEveryState(durable.states(), rules), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace Lumora::CrashSafetyTests
