/*
 * Converts between tick counts and calendar fields. Dates pass through a day number and a calendar
 * whose years start in March, which puts the leap day last, grouped in 400-year eras of 146097
 * days. Times of day come from remainders of the tick count, so the fields hold for moments from
 * year 1 onwards.
 */
#include "platform/engine/DateTime.h"

#include <cmath>

namespace Lumora::Engine {
namespace {

// Days since 0001-01-01 for a civil date (Howard Hinnant's algorithm, shifted to year 1).
std::int64_t DaysFromCivil(int year, int month, int day) {
    const std::int64_t y = year - (month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = (month + 9) % 12;
    // Gives the day within the March-based year. For 1 April, mp is 1 and (153 + 2) / 5 is 31, the
    // length of March.
    const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const std::int64_t daysSince1970 = era * 146097 + doe - 719468;
    return daysSince1970 + 719162;  // 0001-01-01 is 719162 days before 1970-01-01
}

struct Civil {
    int year, month, day;
};

Civil CivilFromDays(std::int64_t daysSinceYear1) {
    // Moves the start of the count to 0000-03-01. Day 0 becomes 306, which yields mp 10, d 1 and m
    // 1, and the January carry below turns year 0 into 1.
    const std::int64_t z = daysSinceYear1 - 719162 + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Leap days are taken out before dividing, so the last day of a leap year stays in it: doe
    // 1460 gives (1460 - 1) / 365 = 3, not 4, and comes out as 29 February.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = yoe + era * 400;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2 ? 1 : 0)), static_cast<int>(m), static_cast<int>(d)};
}

}  // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
    const std::int64_t days = DaysFromCivil(year, month, day);
    // Times past their usual range carry over: hour 25 lands at 01:00 on the next day.
    return {days * kTicksPerDay + (hour * 3600LL + minute * 60LL + second) * kTicksPerSecond};
}

DateTime DateTime::FromUnixSeconds(double seconds) {
    // Rounds to the nearest tick, as a plain cast would cut off a product that falls just below a
    // whole number.
    return {kUnixEpochTicks + static_cast<std::int64_t>(std::llround(seconds * kTicksPerSecond))};
}

double DateTime::ToUnixSeconds() const {
    return static_cast<double>(ticks - kUnixEpochTicks) / static_cast<double>(kTicksPerSecond);
}

int DateTime::Year() const {
    return CivilFromDays(ticks / kTicksPerDay).year;
}
int DateTime::Month() const {
    return CivilFromDays(ticks / kTicksPerDay).month;
}
int DateTime::Day() const {
    return CivilFromDays(ticks / kTicksPerDay).day;
}
int DateTime::Hour() const {
    return static_cast<int>((ticks % kTicksPerDay) / (3600 * kTicksPerSecond));
}
int DateTime::Minute() const {
    return static_cast<int>((ticks % (3600 * kTicksPerSecond)) / (60 * kTicksPerSecond));
}
int DateTime::Second() const {
    return static_cast<int>((ticks % (60 * kTicksPerSecond)) / kTicksPerSecond);
}

int DateTime::DayOfYear() const {
    const std::int64_t days = ticks / kTicksPerDay;
    return static_cast<int>(days - DaysFromCivil(CivilFromDays(days).year, 1, 1)) + 1;
}

// Day 0 gives (0 + 1) % 7 = 1, which is Monday when Sunday is 0.
int DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<int>((ticks / kTicksPerDay + 1) % 7);
}

DateTime DateTime::AddSeconds(double seconds) const {
    return {ticks + static_cast<std::int64_t>(std::llround(seconds * kTicksPerSecond))};
}

double DateTime::SecondsSince(DateTime earlier) const {
    return static_cast<double>(ticks - earlier.ticks) / static_cast<double>(kTicksPerSecond);
}

}  // namespace Lumora::Engine
