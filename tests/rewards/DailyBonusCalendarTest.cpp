/*
 * Drives the daily bonus calendar through its controller, over a store in memory and a clock the
 * tests move by hand. The base fixture prepares store, words and clock; this one then places the
 * page and runs a frame before any test touches it. Tests alternate between checking, collecting
 * and letting time pass, while progress lives in stored keys and payment is read from the coin
 * total. A seeded collection is stamped with the current clock, so time has to be moved after
 * seeding, not before.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/common/GameEnums.h"
#include "game/common/ProgressKeys.h"
#include "services/DailyBonusController.h"
#include "services/TOBUConfigs.h"
#include "tests/rewards/RewardScreensTestSupport.h"

namespace {

using namespace Lumora;
using Game::Common::GameEnums;
using Services::DailyBonusController;
namespace Keys = Game::Common::RewardKeys;

constexpr double kHour = 3600;

class DailyBonusCalendarTest : public Testing::RewardScreensTest {
protected:
    void SetUp() override {
        RewardScreensTest::SetUp();
        calendar = Place(Services::RewardScreens::kDailyBonusCalendar).GetComponent<DailyBonusController>();
        host.Step();
    }

    // The day on offer after a check, 0 when none is.
    int Check() {
        const bool offered = calendar->CheckDailyBonus();
        // Runs 0.3 s past the delay before the panel shows, so callers can look at the panel and
        // its buttons straight away.
        host.RunFor(calendar->DelayForShowBonus + 0.3);
        return offered ? calendar->BonusAt_Day : 0;
    }
    void Collect() {
        // A collection takes two presses: collect, then, after 0.4 s of frames, the okay button
        // that acknowledges it.
        calendar->CollecctBonus();
        host.RunFor(0.4);
        calendar->DailyRewardColectd_OkaybtnClicked();
        host.Step();
    }
    void Later(double seconds) { Engine::Clock::Advance(seconds); }
    // The player collected day `day` at the current moment.
    void CollectedDay(int day) {
        // Day and number of collections are set to the same value, which describes a player who
        // has missed no day. With missed days the two part: below, day 5 is only the fourth
        // collection.
        Keys::PreviousBonus.Set(day);
        Keys::BonusTaken.Set(true);
        Keys::LastDayTime.Set(Engine::Clock::Now());
        GameEnums::DailyRewardDays.Set(day);
    }
    bool CollectButtonShown(int day) {
        // Days count from 1 and the buttons from 0, so day 4 is BtnCollect[3]. `day` must be at
        // least 1, since 0 would turn into a huge index.
        const auto& button = calendar->BtnCollect[static_cast<std::size_t>(day - 1)];
        return button && button->gameObject().activeInHierarchy() && button->interactable;
    }

    DailyBonusController* calendar = nullptr;
};

TEST_F(DailyBonusCalendarTest, TheFirstDayStaysOnOfferUntilItIsCollected) {
    EXPECT_TRUE(Keys::LastDayTime.Exists()) << "written when the calendar first loads";
    EXPECT_EQ(Check(), 1);
    EXPECT_TRUE(CollectButtonShown(1));
    EXPECT_TRUE(calendar->DailyBonusObj->activeSelf());
    calendar->CloseBtnClicked();
    host.RunFor(0.5);
    EXPECT_FALSE(calendar->DailyBonusObj->activeSelf());

    Later(2 * kHour);
    EXPECT_EQ(Check(), 1) << "closed without collecting, the same day offers day 1 again";
    Collect();
    EXPECT_EQ(GameEnums::TotalCoins.Get(), calendar->Rewards1[0]);
    EXPECT_EQ(Check(), 0) << "nothing more the same day";
}

// Day 3 is collected at hour 0. The check at hour 30 moves on to day 4, and the one at hour 31
// moves on again to day 5, because day 4 was not collected. Collecting then pays Rewards1[4],
// while the count of collections goes only from 3 to 4.
TEST_F(DailyBonusCalendarTest, DaysCountFromTheLastCollectionAndAdvanceAtEachCheckADayLater) {
    CollectedDay(3);
    Later(30 * kHour);
    EXPECT_EQ(Check(), 4);
    EXPECT_TRUE(CollectButtonShown(4));
    Later(1 * kHour);
    EXPECT_EQ(Check(), 5) << "an hour later, still not collected, the day after is on offer";

    Collect();
    EXPECT_EQ(GameEnums::TotalCoins.Get(), calendar->Rewards1[4]);
    EXPECT_EQ(GameEnums::DailyRewardDays.Get(), 4);
    // Measured from the collection at hour 31: hour 54 is too early, hour 55 offers day 6.
    Later(23 * kHour);
    EXPECT_EQ(Check(), 0) << "a day is 24 hours from the collection";
    Later(1 * kHour);
    EXPECT_EQ(Check(), 6);
}

TEST_F(DailyBonusCalendarTest, OneCollectionPerOfferHoweverOftenThePlayerTaps) {
    ASSERT_EQ(Check(), 1);
    // No frame runs between the taps, so the first call has to close the offer itself before it
    // returns.
    for (int tap = 0; tap < 4; ++tap) calendar->CollecctBonus();
    EXPECT_EQ(GameEnums::TotalCoins.Get(), calendar->Rewards1[0]);
    EXPECT_EQ(GameEnums::DailyRewardDays.Get(), 1);
    EXPECT_TRUE(Keys::BonusTaken.Get());
}

TEST_F(DailyBonusCalendarTest, TheLastDayPaysLikeAnyOtherAndThenTheCalendarEnds) {
    const int days = calendar->DayCount();
    ASSERT_EQ(days, 7);
    // Days missed without collecting never run past the last day.
    Keys::PreviousBonus.Set(days);
    // Day 7 is already on offer but not taken, with six collections made. Three more days would
    // count past the end, yet the offer has to stay at 7 and leave room for the seventh
    // collection.
    Keys::BonusTaken.Set(false);
    GameEnums::DailyRewardDays.Set(days - 1);
    Later(3 * 24 * kHour);
    EXPECT_EQ(Check(), days);
    EXPECT_TRUE(CollectButtonShown(days)) << "the last day can be collected";
    Collect();
    EXPECT_EQ(GameEnums::TotalCoins.Get(), calendar->Rewards1[static_cast<std::size_t>(days - 1)]);
    EXPECT_EQ(GameEnums::DailyRewardDays.Get(), days);
    Later(2 * 24 * kHour);
    EXPECT_EQ(Check(), 0) << "seven collections end the calendar";
}

TEST_F(DailyBonusCalendarTest, AClockChangeNeitherPaysTwiceNorLocksThePlayerOut) {
    const struct {
        const char* name;
        double clockSeconds;
        int zoneSeconds;
    } cases[] = {
        {"a time zone twelve hours east", 0, 12 * 3600},
        {"a time zone eleven hours west", 0, -11 * 3600},
        {"the clock set back three days", -3 * 24 * kHour, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store.DeleteAll();
        Engine::Clock::SetUtcOffsetSeconds(0);
        Engine::Clock::SetUtcNow(Start());
        // Collected before the zone or clock changes, so the stored moment belongs to the old
        // setting, as it would for a player who changes it afterwards.
        CollectedDay(2);
        Engine::Clock::SetUtcOffsetSeconds(c.zoneSeconds);
        Later(c.clockSeconds);
        EXPECT_EQ(Check(), 0) << "the day just collected is not paid again";
        EXPECT_EQ(GameEnums::TotalCoins.Get(), 0);
        // In the set-back case the clock now still reads almost two days before the stored
        // collection (-72 + 24 hours). Waiting for that moment plus 24 hours would lock the player
        // out for about three more days, so the offer cannot rest on that comparison alone.
        Later(24 * kHour + 60);
        EXPECT_EQ(Check(), 3) << "a day on, the next day is on offer";
    }
}

TEST_F(DailyBonusCalendarTest, TheRemoteConfigurationShowsTheCalendarUntilSevenDaysAreCollected) {
    const auto& showDailyRewards = Services::TOBUConfigs::hooks().showDailyRewards;
    ASSERT_TRUE(showDailyRewards);
    showDailyRewards();
    host.RunFor(calendar->DelayForShowBonus + 0.3);
    EXPECT_TRUE(calendar->DailyBonusObj->activeSelf());
    EXPECT_EQ(calendar->BonusAt_Day, 1);

    // Hidden by hand to see whether the hook opens it again. Thirty hours are enough for a new
    // offer, so it is the seven collections that keep it closed.
    calendar->DailyBonusObj->SetActive(false);
    GameEnums::DailyRewardDays.Set(7);
    Later(30 * kHour);
    showDailyRewards();
    host.RunFor(calendar->DelayForShowBonus + 0.3);
    EXPECT_FALSE(calendar->DailyBonusObj->activeSelf());
}

}  // namespace
