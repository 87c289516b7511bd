#pragma once

#include <optional>

#include "platform/engine/DateTime.h"

namespace Lumora::Engine {

// Wall-clock time for lives, daily rewards and timers. Reads the system clock unless a moment was
// set; tests and tools set "now" and the time-zone offset.
class Clock {
public:
    static DateTime UtcNow();
    static DateTime Now();  // local time
    static int UtcOffsetSeconds();

    static void SetUtcNow(DateTime utc);
    static void Advance(double seconds);
    static void SetUtcOffsetSeconds(int seconds);
    // Back to the system's clock and zone.
    static void UseSystemClock();

    static DateTime ToLocal(DateTime utc) { return utc.AddSeconds(UtcOffsetSeconds()); }
    static DateTime ToUtc(DateTime local) { return local.AddSeconds(-UtcOffsetSeconds()); }

private:
    static inline std::optional<DateTime> fixedUtc_;
    static inline std::optional<int> fixedOffset_;
};

}  // namespace Lumora::Engine
