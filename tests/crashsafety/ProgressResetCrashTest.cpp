/*
 * Resets a player's progress and checks the store states recorded on the way, since a crash could
 * leave one of them for the next start to read. Each must hold the full old progress or none of
 * it.
 */
#include <gtest/gtest.h>

#include "game/common/ProgressKeys.h"
#include "tests/crashsafety/DurableStatesStore.h"
#include "tests/progress/ProgressTestSupport.h"

namespace Lumora::CrashSafetyTests {
namespace {

namespace LevelKeys = Game::Common::LevelKeys;

class ProgressResetCrashTest : public ProgressTests::ProgressTest {
protected:
    ProgressResetCrashTest() { Engine::Store::Use(&durable); }

    DurableStatesStore durable;
};

TEST_F(ProgressResetCrashTest, ACrashDuringTheResetLeavesTheProgressWholeOrReset) {
    Game::Common::VediveVuravManager& manager = StartManager();
    LevelKeys::NextLevel.Set(6);
    for (int level = 1; level < 6; ++level) LevelKeys::LevelStars(level).Set(2);
    // The setup writes above went through partial states of their own, so they are dropped and
    // only the reset is judged.
    durable.ForgetStates();

    manager.ResetProgress();
    for (const Engine::MemoryStore& state : durable.states()) {
        // Counts keys, not star values: next level 0 with one key left gives 1, neither whole nor
        // reset.
        int starred = 0;
        for (int level = 1; level < 6; ++level)
            starred += state.HasKey(LevelKeys::LevelStars(level).name) ? 1 : 0;
        const bool whole = state.GetInt(LevelKeys::NextLevel.name) == 6 && starred == 5;
        const bool reset = state.GetInt(LevelKeys::NextLevel.name) == 0 && starred == 0;
        EXPECT_TRUE(whole || reset) << "next level " << state.GetInt(LevelKeys::NextLevel.name) << " with "
                                    << starred << " levels starred";
    }
}

}  // namespace
}  // namespace Lumora::CrashSafetyTests
