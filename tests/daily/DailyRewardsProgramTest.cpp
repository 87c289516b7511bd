/*
 * Checks the daily bonus and the free spin through the JSON that each map run returns. The store
 * carries over from run to run, but the screen does not, so taps needed to reach a popup are
 * passed again. Objects are found in one run's output and tapped in the next.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "game/common/StoredFormats.h"
#include "platform/engine/Clock.h"
#include "tests/map/MapProgramFixture.h"

namespace Lumora::Testing {
namespace {

using DailyRewardsProgram = MapProgramTest;

// Dates are counted from the current clock, not fixed, so -1 is yesterday whenever the test runs.
std::string DayText(int daysFromToday) {
    return Game::Common::StoredFormats::WriteDayText(Engine::Clock::Now().AddDays(daysFromToday));
}

TEST_F(DailyRewardsProgram, YesterdaysBonusLeadsToTodaysWhichStaysOfferedUntilCollected) {
    // Strip day 1 is the second tile, worth 40 coins: 100 becomes 140 on collecting.
    Seed({{"date_last_played", DayText(-1)}, {"daily_bonus_day", 1}, {"num_coins", 100}});
    // Shown, then the game is closed without collecting.
    const json offered = RunMap("", 1.2);
    EXPECT_EQ(Popups(offered), std::vector<std::string>{"Canvas/DailyBonusPopup"});
    EXPECT_EQ(SpriteOf(Child(Find(offered, "DailyBonusPopup"), "Day2")), "UI/DailyBonusTile");
    EXPECT_EQ(SpriteOf(Child(Find(offered, "DailyBonusPopup"), "Day3")), "UI/DailyBonusTileLocked");
    EXPECT_EQ(TextOf(Child(Child(Find(offered, "DailyBonusPopup"), "Day2"), "AmountText")), "x40");
    EXPECT_EQ(StoredInt("daily_bonus_day"), 2);

    const json collected = RunMap(Tap(Child(Find(offered, "DailyBonusPopup"), "CollectButton"), 1.2), 2.4);
    EXPECT_TRUE(Popups(collected).empty());
    EXPECT_EQ(TextOf(Find(collected, "NumCoinsText")), "140");
    EXPECT_EQ(StoredInt("num_coins"), 140);
    // Still 2, because the strip moved on when the bonus was offered.
    EXPECT_EQ(StoredInt("daily_bonus_day"), 2);
    EXPECT_FALSE(StoredInt("daily_bonus_pending"));
}

TEST_F(DailyRewardsProgram, TheDailyFreeSpinStopsOnAPrizeAndStartsTheChest) {
    Seed({{"num_coins", 300}});
    const json map = RunMap("", 0.8);
    const std::string openWheel = Tap(Find(map, "SpinWheelButton"), 0.8);
    const json wheel = RunMap(openWheel, 1.6);
    ASSERT_EQ(Popups(wheel), std::vector<std::string>{"Canvas/SpinWheelPopup"});
    EXPECT_TRUE(Active(Find(wheel, "FreeText")));
    EXPECT_FALSE(Active(Find(wheel, "CostText")));

    // The wheel is opened again first, then spun at 1.6 seconds; the long run leaves time for the
    // wheel to stop.
    const json won = RunMap(openWheel + Tap(Find(wheel, "SpinButton"), 1.6), 7.5);
    EXPECT_EQ(Popups(won), std::vector<std::string>{"Canvas/SpinWheelPrizePopup"});
    EXPECT_FALSE(TextOf(Find(won, "PrizeText")).empty());
    EXPECT_EQ(StoredInt("num_spins"), 1);
    EXPECT_FALSE(StoredInt("spin_wheel_prize")) << "the prize was given";
    // The clock may move on between the prize and the end of the run, so some seconds may be gone.
    EXPECT_TRUE(std::regex_match(TextOf(Find(won, "SpinwheelTimer")), std::regex("2:59:[0-9]+|3:00:0")))
        << TextOf(Find(won, "SpinwheelTimer"));
}

}  // namespace
}  // namespace Lumora::Testing
