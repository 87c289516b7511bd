#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "fuzz/targets/FuzzTarget.h"
#include "game/common/StoredFormats.h"
#include "platform/engine/Clock.h"
#include "platform/engine/DateTime.h"

// The text forms of moments and flags in the store: any text parses to a value or to nothing, and a
// value written back reads as the same value. The writers are also fed the input's first eight bytes
// as a moment.
namespace Lumora::Fuzz {

namespace StoredFormatsDetail {

using Engine::Clock;
using Engine::DateTime;
namespace Formats = Game::Common::StoredFormats;

// 9999-12-31 23:59:59.9999999, the last moment the forms hold.
inline DateTime LastMoment() {
    return {DateTime::FromCivil(9999, 12, 31, 23, 59, 59).ticks + DateTime::kTicksPerSecond - 1};
}

inline bool InRange(DateTime moment) {
    return moment.ticks >= 0 && moment <= LastMoment();
}

inline DateTime Clamped(DateTime moment) {
    if (moment.ticks < 0) return {0};
    return moment <= LastMoment() ? moment : LastMoment();
}

inline DateTime WholeSeconds(DateTime moment) {
    return {moment.ticks - moment.ticks % DateTime::kTicksPerSecond};
}

// Marked ticks hold UTC, so a local moment comes back unchanged only when it is in range both as
// local and as UTC time; otherwise the writer or the reader clamps it.
inline bool SurvivesUtc(DateTime local) {
    return InRange(local) && InRange(Clock::ToUtc(local));
}

// Time zones east and west of UTC, so that the local/UTC conversions of marked ticks are exercised.
constexpr std::array<int, 2> kUtcOffsetsSeconds = {5 * 3600 + 30 * 60, -10 * 3600};

class UtcOffsetScope {
public:
    explicit UtcOffsetScope(int seconds) : previous_(Clock::UtcOffsetSeconds()) {
        Clock::SetUtcOffsetSeconds(seconds);
    }
    ~UtcOffsetScope() { Clock::SetUtcOffsetSeconds(previous_); }
    UtcOffsetScope(const UtcOffsetScope&) = delete;
    UtcOffsetScope& operator=(const UtcOffsetScope&) = delete;

private:
    int previous_;
};

inline bool ParseAndRewrite(std::string_view text) {
    bool parsedAny = false;
    if (const auto local = Formats::ParseMarkedTickText(text)) {
        parsedAny = true;
        Require(InRange(*local), "a marked tick text reads as a moment in range");
        const auto again = Formats::ParseMarkedTickText(Formats::WriteMarkedTickText(*local));
        Require(again.has_value(), "a written marked tick text reads back");
        if (SurvivesUtc(*local)) Require(*again == *local, "a marked tick text round-trips");
    }
    if (const auto moment = Formats::ParseDateText(text)) {
        parsedAny = true;
        Require(Formats::ParseDateText(Formats::WriteDateText(*moment)) == moment, "a date text round-trips");
        Require(Formats::ParseDateText(Formats::WriteDayText(*moment)) == moment->Date(),
                "a day text reads as the start of its day");
    }
    if (const auto moment = Formats::ParseTickText(text)) {
        parsedAny = true;
        Require(Formats::ParseTickText(Formats::WriteTickText(*moment)) == moment, "a tick text round-trips");
    }
    if (const auto flag = Formats::ParseFlagText(text)) {
        parsedAny = true;
        Require(Formats::ParseFlagText(Formats::WriteFlagText(*flag)) == flag, "a flag text round-trips");
    }
    return parsedAny;
}

// Eight bytes as a moment from a day before the range to a day after it: wide enough to reach the
// writers' clamping, narrow enough that a time-zone shift cannot overflow.
inline DateTime MomentFromBytes(const std::uint8_t* data) {
    std::uint64_t raw = 0;
    std::memcpy(&raw, data, sizeof raw);
    const auto span = static_cast<std::uint64_t>(LastMoment().ticks + 2 * DateTime::kTicksPerDay + 1);
    return {static_cast<std::int64_t>(raw % span) - DateTime::kTicksPerDay};
}

inline void WriteAndParse(DateTime moment) {
    const DateTime kept = Clamped(moment);
    Require(Formats::ParseTickText(Formats::WriteTickText(moment)) == kept, "a written tick text reads back");
    Require(Formats::ParseDateText(Formats::WriteDateText(moment)) == WholeSeconds(kept),
            "a written date text reads back to the second");
    const auto marked = Formats::ParseMarkedTickText(Formats::WriteMarkedTickText(moment));
    Require(marked.has_value(), "a written marked tick text reads back");
    if (SurvivesUtc(moment)) Require(*marked == moment, "a written marked tick text keeps its moment");
}

}  // namespace StoredFormatsDetail

inline FuzzOutcome FuzzStoredFormats(const std::uint8_t* data, std::size_t size) {
    using namespace StoredFormatsDetail;
    bool parsedAny = false;
    for (const int offset : kUtcOffsetsSeconds) {
        const UtcOffsetScope zone(offset);
        parsedAny = ParseAndRewrite(AsText(data, size)) || parsedAny;
        if (size >= sizeof(std::uint64_t)) WriteAndParse(MomentFromBytes(data));
    }
    return parsedAny ? FuzzOutcome::Accepted : FuzzOutcome::Rejected;
}

}  // namespace Lumora::Fuzz
