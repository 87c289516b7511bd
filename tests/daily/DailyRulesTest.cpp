/*
 * Checks the rules behind the daily rewards as plain functions: bonus day, free spin, spin price,
 * strip day, chest countdown and wheel motion. Dates, counts and ticks are passed in as arguments,
 * so the tests need no map, store or clock and do not depend on each other's order.
 */
#include <gtest/gtest.h>

#include <optional>

#include "game/common/DailyRules.h"
#include "game/popups/SpinWheelPopup.h"
#include "game/ui/ChestTimer.h"
#include "platform/engine/DateTime.h"

namespace Lumora::Testing {
namespace {

using Engine::DateTime;
namespace Rules = Game::Common::DailyRules;
using Game::Popups::SpinWheel;
using Game::UI::ChestTimer;

DateTime At(int day, int hour, int minute = 0, int second = 0) {
    return DateTime::FromCivil(2026, 3, day, hour, minute, second);
}

TEST(DailyRules, TheBonusFollowsTheLocalCalendarDay) {
    using Step = Rules::BonusStep;
    // The distance in calendar days picks the step: none for the same day, an award after one day,
    // a new strip after two or more. One day ahead can come from a change of zone and is left
    // alone, while three days ahead or a year means the clock was set back.
    const struct {
        const char* name;
        std::optional<DateTime> stored;  // the start of the day last given, as the store keeps it
        DateTime now;
        Step step;
    } cases[] = {
        {"never given", std::nullopt, At(14, 9), Step::Award},
        {"given earlier today", At(14, 0), At(14, 23, 59, 59), Step::None},
        {"given yesterday, just after midnight", At(13, 0), At(14, 0, 0, 1), Step::Award},
        {"given yesterday, late today", At(13, 0), At(14, 23, 59, 59), Step::Award},
        {"one whole day missed", At(12, 0), At(14, 0, 0, 1), Step::RestartStrip},
        {"a month missed", DateTime::FromCivil(2026, 2, 1), At(14, 12), Step::RestartStrip},
        {"time zone moved west over midnight", At(15, 0), At(14, 22), Step::None},
        {"clock set back three days", At(17, 0), At(14, 10), Step::Reanchor},
        {"clock set back a year", DateTime::FromCivil(2027, 3, 14), At(14, 10), Step::Reanchor},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Rules::DailyBonusStep(c.stored, c.now), c.step);
    }
}

TEST(DailyRules, TheFreeSpinComesOncePerLocalDay) {
    // No stored date means no spin yet, so the first one is free.
    EXPECT_TRUE(Rules::IsFreeSpinDay(std::nullopt, At(14, 9)));
    EXPECT_FALSE(Rules::IsFreeSpinDay(At(14, 0), At(14, 23, 59, 59)));
    EXPECT_TRUE(Rules::IsFreeSpinDay(At(13, 0), At(14, 0, 0, 1)));
    EXPECT_FALSE(Rules::IsFreeSpinDay(At(15, 0), At(14, 22))) << "a zone change westwards pays nothing";
    EXPECT_TRUE(Rules::IsFreeSpinDay(At(20, 0), At(14, 9))) << "a clock set far back does not lock it";
}

TEST(DailyRules, PaidSpinsRiseByTheIncrement) {
    // The spins made since the free one: 1 costs the base price, each further one an increment more.
    EXPECT_EQ(Rules::SpinPrice(1, 100, 50), 100);
    // The price is the base plus one increment for each spin beyond the first: for 3 that is 100 +
    // 2 * 50 = 200.
    EXPECT_EQ(Rules::SpinPrice(2, 100, 50), 150);
    EXPECT_EQ(Rules::SpinPrice(3, 100, 50), 200);
    EXPECT_EQ(Rules::SpinPrice(0, 100, 50), 100) << "a count lost from the store is no discount";
    // The plain sum would be about 100 billion, far beyond an int; wrapping round could make it
    // negative.
    EXPECT_EQ(Rules::SpinPrice(2'000'000'000, 100, 50), 2'147'483'647) << "saturates";
}

TEST(DailyRules, AStripDayOutOfRangeStartsAgain) {
    EXPECT_EQ(Rules::StripDay(3, 7), 3);
    EXPECT_EQ(Rules::StripDay(7, 7), 0);
    // A bad day goes to 0 and is not wrapped: modulo 7, -2 would have given 5.
    EXPECT_EQ(Rules::StripDay(-2, 7), 0);
}

TEST(ChestTimerLabel, ShowsHoursMinutesAndRoundedSeconds) {
    // Rounding comes before the split into fields, so 59.6 becomes a full minute and not
    // "0:00:60". Zero still has a label, but anything below it gives an empty one, even -0.001,
    // which would round to zero.
    const struct {
        double seconds;
        const char* label;
    } cases[] = {
        {3600 + 2 * 60 + 5.4, "1:02:5"}, {59.6, "0:01:0"}, {0, "0:00:0"},
        {10 * 3600, "10:00:0"},          {-0.001, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(ChestTimer::Label(c.seconds), c.label);
    }
}

TEST(ChestTimerLabel, CountsWholeMillisecondsAndNeverMoreThanThePeriod) {
    // The period is in milliseconds and the times are in ticks, 10,000 to the millisecond. 19,999
    // ticks are one whole millisecond, which leaves 9,999 of 10,000.
    constexpr std::uint64_t start = 1'000'000'000'000;
    // 1 ms and 9999 ticks gone: the part of a millisecond is dropped.
    EXPECT_DOUBLE_EQ(ChestTimer::RemainingSeconds(10'000, start, start + 19'999), 9.999);
    // 10,001 milliseconds have gone, one more than the period, so the rest is negative.
    EXPECT_LT(ChestTimer::RemainingSeconds(10'000, start, start + 100'010'000), 0) << "ready";
    // Half a second before the start would leave 10.5 seconds; the period caps it at 10.
    EXPECT_DOUBLE_EQ(ChestTimer::RemainingSeconds(10'000, start, start - 5'000'000), 10) << "clock set back";
}

TEST(SpinWheelMotion, EverySegmentComesToRestUnderThePointer) {
    for (int segment = 0; segment < SpinWheel::kSegments; ++segment) {
        SCOPED_TRACE(segment);
        // Negative angles turn clockwise. The two bounds allow the full number of turns plus less
        // than one more, so no segment needs an extra turn.
        const float rest = SpinWheel::RestRotation(segment);
        EXPECT_EQ(SpinWheel::SegmentAt(rest), segment);
        // Clockwise, several whole turns first.
        EXPECT_LE(rest, -360.0f * SpinWheel::kTurns);
        EXPECT_GT(rest, -360.0f * (SpinWheel::kTurns + 1));
    }
}

TEST(SpinWheelMotion, SpeedsUpThenSlowsToAStopWithoutAJerk) {
    EXPECT_FLOAT_EQ(SpinWheel::SpinShare(0), 0);
    EXPECT_FLOAT_EQ(SpinWheel::SpinShare(1), 1);
    constexpr int kSteps = 400;
    float previous = 0;
    float previousSpeed = 0;
    float fastest = 0;
    int fastestStep = 0;
    for (int i = 1; i <= kSteps; ++i) {
        const float share = SpinWheel::SpinShare(static_cast<float>(i) / kSteps);
        // Progress per step divided by the step's length of 1/400, so a steady spin would have
        // speed 1 throughout.
        const float speed = (share - previous) * kSteps;
        ASSERT_GE(speed, 0) << "never turns back at step " << i;
        // At the first step the previous speed is 0, so this also checks that the wheel starts
        // from rest.
        EXPECT_LT(std::abs(speed - previousSpeed), 0.1f) << "no jump in speed at step " << i;
        if (speed > fastest) {
            fastest = speed;
            fastestStep = i;
        }
        previous = share;
        previousSpeed = speed;
    }
    // The tolerance of 0.01 is four of the 400 steps.
    EXPECT_NEAR(static_cast<float>(fastestStep) / kSteps, SpinWheel::kSpeedUpShare, 0.01f);
    EXPECT_LT(previousSpeed, 0.01f) << "comes to rest";
}

}  // namespace
}  // namespace Lumora::Testing
