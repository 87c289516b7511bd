/*
 * Decides by whole day numbers what a stored day means now, and works out the spin price and the
 * strip day. The bonus and the free spin share DaysBetween, so both give nothing while the stored
 * day is today or one day ahead.
 */
#include "game/common/DailyRules.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Lumora::Game::Common::DailyRules {

using Engine::DateTime;

namespace {

// A day start as a whole day number, rounding down for moments before the epoch of the ticks too.
std::int64_t DayNumber(DateTime moment) {
    const std::int64_t ticks = moment.ticks;
    const std::int64_t day = ticks / DateTime::kTicksPerDay;
    // Division truncates towards zero, so a moment of -1 tick would land in day 0; its negative
    // remainder moves it to day -1.
    return ticks % DateTime::kTicksPerDay < 0 ? day - 1 : day;
}

}  // namespace

int DaysBetween(DateTime stored, DateTime now) {
    const std::int64_t days = DayNumber(now) - DayNumber(stored);
    return static_cast<int>(
        std::clamp<std::int64_t>(days, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

BonusStep DailyBonusStep(std::optional<DateTime> lastBonusDay, DateTime now) {
    if (!lastBonusDay) return BonusStep::Award;
    const int days = DaysBetween(*lastBonusDay, now);
    if (days == 0 || days == -1) return BonusStep::None;
    if (days == 1) return BonusStep::Award;
    if (days >= 2) return BonusStep::RestartStrip;
    return BonusStep::Reanchor;
}

bool IsFreeSpinDay(std::optional<DateTime> lastSpinDay, DateTime now) {
    if (!lastSpinDay) return true;
    const int days = DaysBetween(*lastSpinDay, now);
    // With day 10 stored, a clock on day 9 gives -1 and no free spin, while day 8 gives -2 and a
    // free one.
    return days >= 1 || days <= -2;
}

int SpinPrice(int numSpins, int cost, int increment) {
    // Zero and one spin both cost the base price. With cost 10 and increment 5, numSpins 3 gives
    // 10 + 5 * 2 = 20.
    const std::int64_t paid = std::max(0, numSpins - 1);
    const std::int64_t price = std::int64_t{cost} + std::int64_t{increment} * paid;
    return static_cast<int>(std::clamp<std::int64_t>(price, 0, std::numeric_limits<int>::max()));
}

int StripDay(int storedDay, int days) {
    return storedDay >= 0 && storedDay < days ? storedDay : 0;
}

}  // namespace Lumora::Game::Common::DailyRules
