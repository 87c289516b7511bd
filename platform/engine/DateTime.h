#pragma once

#include <cstdint>
#include <string>

namespace Lumora::Engine {

// A moment as 100-nanosecond ticks since 0001-01-01 00:00:00 of the proleptic Gregorian calendar.
// Whether it is local or universal time is up to the holder; the Clock says which it hands out.
struct DateTime {
    std::int64_t ticks = 0;

    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
    // Ticks at 1970-01-01 00:00:00.
    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    static DateTime FromUnixSeconds(double seconds);
    double ToUnixSeconds() const;

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int DayOfYear() const;
    // 0 = Sunday.
    int DayOfWeek() const;
    // The start of the same day.
    DateTime Date() const { return {ticks - ticks % kTicksPerDay}; }
    DateTime AddSeconds(double seconds) const;
    DateTime AddDays(int days) const { return {ticks + days * kTicksPerDay}; }
    double SecondsSince(DateTime earlier) const;

    friend auto operator<=>(DateTime, DateTime) = default;  // NOLINT(modernize-use-nullptr): no pointer here
};

}  // namespace Lumora::Engine
