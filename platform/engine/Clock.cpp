/*
 * Tells the time from the system or from values pinned by the setters. The moment and the zone
 * offset are pinned separately, so one can be fixed while the other stays live.
 */
#include "platform/engine/Clock.h"

#include <chrono>
#include <ctime>

namespace Lumora::Engine {

DateTime Clock::UtcNow() {
    if (fixedUtc_) return *fixedUtc_;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
    return {DateTime::kUnixEpochTicks + ticks};
}

DateTime Clock::Now() {
    return ToLocal(UtcNow());
}

int Clock::UtcOffsetSeconds() {
    if (fixedOffset_) return *fixedOffset_;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // This is the offset in force now, daylight saving included; ToLocal applies it to dates in
    // other seasons too.
    return static_cast<int>(local.tm_gmtoff);
}

void Clock::SetUtcNow(DateTime utc) {
    fixedUtc_ = utc;
}

void Clock::Advance(double seconds) {
    // Pins a running clock as well: time then stands still between calls.
    fixedUtc_ = UtcNow().AddSeconds(seconds);
}

void Clock::SetUtcOffsetSeconds(int seconds) {
    fixedOffset_ = seconds;
}

void Clock::UseSystemClock() {
    fixedUtc_.reset();
    fixedOffset_.reset();
}

}  // namespace Lumora::Engine
