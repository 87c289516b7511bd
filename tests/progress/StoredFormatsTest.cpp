/*
 * Checks the text forms in which moments, days and flags are stored: values are written and
 * compared with literal text, text is read back, and unreadable text must give nothing. The marked
 * tick form depends on the UTC offset held by Clock both when writing and when reading, so tests
 * that rely on it set the offset first, and the fixture restores the system clock afterwards.
 * Because the expected texts are literals, a change of format fails here even if writer and reader
 * still agree with each other.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/common/StoredFormats.h"
#include "platform/engine/Clock.h"

namespace Lumora::Game::Common::StoredFormats {
namespace {

using Engine::Clock;
using Engine::DateTime;

constexpr int kHour = 3600;

class StoredFormatsTest : public ::testing::Test {
protected:
    // The offset is set through static calls on Clock, so without this it could leak into
    // whichever test runs next.
    ~StoredFormatsTest() override { Clock::UseSystemClock(); }
};

TEST_F(StoredFormatsTest, MarkedTickTextHoldsTheUtcMomentBehindTheLocalMarker) {
    struct Case {
        int writeOffset;
        DateTime local;
        const char* text;
    };
    // 2026-12-17 00:00:00 UTC is 639330624000000000 ticks; with bit 63 set it reads as this negative number.
    const Case cases[] = {
        {0, DateTime::FromCivil(2026, 12, 17), "-8584041412854775808"},
        {3 * kHour, DateTime::FromCivil(2026, 12, 17, 3, 0, 0), "-8584041412854775808"},
        {-5 * kHour, DateTime::FromCivil(2026, 12, 16, 19, 0, 0), "-8584041412854775808"},
        {0, DateTime::FromCivil(2026, 12, 17, 13, 5, 9), "-8584040941764775808"},
    };
    for (const Case& c : cases) {
        // The offset has to be in place before the write, which uses it to get from local time to
        // UTC: 03:00 at +3 hours and 19:00 the day before at -5 hours are both midnight UTC, hence
        // the same text.
        Clock::SetUtcOffsetSeconds(c.writeOffset);
        EXPECT_EQ(WriteMarkedTickText(c.local), c.text) << "offset " << c.writeOffset;
    }
}

TEST_F(StoredFormatsTest, MarkedTickTextReadsBackInTheCurrentZone) {
    Clock::SetUtcOffsetSeconds(2 * kHour);
    const std::string text = WriteMarkedTickText(DateTime::FromCivil(2026, 7, 1, 12, 0, 0));
    EXPECT_EQ(ParseMarkedTickText(text), DateTime::FromCivil(2026, 7, 1, 12, 0, 0));
    // Same moment, seen after travelling three zones west.
    Clock::SetUtcOffsetSeconds(-1 * kHour);
    // 12:00 at +2 hours is 10:00 UTC, which is 09:00 at -1 hour.
    EXPECT_EQ(ParseMarkedTickText(text), DateTime::FromCivil(2026, 7, 1, 9, 0, 0));
}

TEST_F(StoredFormatsTest, DateTextIsTheStartOfTheLocalDayInTheFixedForm) {
    const DateTime afternoon = DateTime::FromCivil(2026, 12, 17, 13, 5, 9);
    EXPECT_EQ(WriteDayText(afternoon), "12/17/2026 00:00:00");
    EXPECT_EQ(WriteDateText(afternoon), "12/17/2026 13:05:09");
    EXPECT_EQ(WriteDateText(DateTime::FromCivil(987, 1, 2, 3, 4, 5)), "01/02/0987 03:04:05");
    EXPECT_EQ(ParseDateText("12/17/2026 00:00:00"), DateTime::FromCivil(2026, 12, 17));
}

TEST_F(StoredFormatsTest, EveryFormReadsBackWhatItWrote) {
    // Seven and a half hours west, so arithmetic in whole hours would fail. 23:59:59 on 29
    // February is 07:29:59 on 1 March in UTC and must still come back as the leap day.
    Clock::SetUtcOffsetSeconds(-7 * kHour - 1800);
    const DateTime moments[] = {
        DateTime::FromCivil(2026, 12, 17, 13, 5, 9), DateTime::FromCivil(2024, 2, 29, 23, 59, 59),
        DateTime::FromCivil(2000, 1, 1),
        DateTime{DateTime::FromCivil(2031, 6, 30, 8, 0, 0).ticks + 1234567},  // below a second
    };
    for (const DateTime moment : moments) {
        EXPECT_EQ(ParseMarkedTickText(WriteMarkedTickText(moment)), moment);
        EXPECT_EQ(ParseTickText(WriteTickText(moment)), moment);
        // The day form drops the time, so what comes back is midnight and not the moment itself.
        EXPECT_EQ(ParseDateText(WriteDayText(moment)), moment.Date());
    }
    EXPECT_EQ(ParseFlagText(WriteFlagText(true)), true);
    EXPECT_EQ(ParseFlagText(WriteFlagText(false)), false);
    EXPECT_EQ(WriteFlagText(true), "true");
    EXPECT_EQ(WriteFlagText(false), "false");
}

TEST_F(StoredFormatsTest, ReadersAcceptLooseButUnambiguousText) {
    EXPECT_EQ(ParseDateText(" 1/2/2026 3:04:05 "), DateTime::FromCivil(2026, 1, 2, 3, 4, 5));
    EXPECT_EQ(ParseDateText("02/29/2024"), DateTime::FromCivil(2024, 2, 29));
    EXPECT_EQ(ParseTickText(" 639330624000000000\n"), DateTime{639330624000000000});
    // Unmarked ticks are local already; ticks marked as UTC are moved into the zone.
    Clock::SetUtcOffsetSeconds(kHour);
    EXPECT_EQ(ParseMarkedTickText("639330624000000000"), DateTime{639330624000000000});
    // Bit 62 alone marks UTC, where bit 63 alone marks a local time.
    EXPECT_EQ(ParseMarkedTickText(std::to_string(639330624000000000 | (std::int64_t{1} << 62))),
              DateTime::FromCivil(2026, 12, 17, 1, 0, 0));
    EXPECT_EQ(ParseFlagText(" True"), true);
    EXPECT_EQ(ParseFlagText("FALSE"), false);
}

TEST_F(StoredFormatsTest, UnreadableTextGivesNothing) {
    for (const char* text : {"", "   ", "abc", "-12x", "99999999999999999999", "-1",  // -1: both markers set
                             "3155378976000000000"}) {                                // past year 9999
        EXPECT_EQ(ParseMarkedTickText(text), std::nullopt) << '"' << text << '"';
    }
    // A minus sign is refused here, though marked texts are normally negative.
    // 18446744073709551616 is 2^64, which would wrap to zero if overflow went unnoticed.
    for (const char* text : {"", "-5", "12.5", "18446744073709551616", "3155378976000000000", "1e9"}) {
        EXPECT_EQ(ParseTickText(text), std::nullopt) << '"' << text << '"';
    }
    for (const char* text :
         {"", "2026-12-17 00:00:00", "13/01/2026 00:00:00", "02/29/2026 00:00:00", "12/17/26 00:00:00",
          "12/17/2026 24:00:00", "12/17/2026 10:60:00", "12/17/2026 10:00", "12/17/2026 10:00:00 PM",
          "12/17/202600:00:00", "00/10/2026"}) {
        EXPECT_EQ(ParseDateText(text), std::nullopt) << '"' << text << '"';
    }
    // Beginning with "true" is not enough, so the whole word has to match.
    for (const char* text : {"", "yes", "1", "truex", "t"}) {
        EXPECT_EQ(ParseFlagText(text), std::nullopt) << '"' << text << '"';
    }
}

}  // namespace
}  // namespace Lumora::Game::Common::StoredFormats
