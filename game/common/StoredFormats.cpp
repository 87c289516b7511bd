/*
 * Turns moments and flags into the texts the store keeps, and back. The writers of moments clamp
 * to the range 0 to kMaxTicks; the parsers trim blanks, demand that the whole remaining text fits
 * the form, and otherwise answer nothing. Only the marked form converts between local time and
 * UTC, while the others keep the moment as given.
 */
#include "game/common/StoredFormats.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>

#include "platform/engine/Clock.h"

namespace Lumora::Game::Common::StoredFormats {
namespace {

using Engine::DateTime;

// 9999-12-31 23:59:59.9999999, the last moment the forms can hold.
constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;
// The top two bits mark the kind of moment and the low 62 hold the ticks. kMaxTicks is below 2^62,
// about 4.6e18, so clamped ticks never touch a marker.
constexpr std::uint64_t kLocalMarker = std::uint64_t{1} << 63;
constexpr std::uint64_t kUtcMarker = std::uint64_t{1} << 62;
constexpr std::uint64_t kTicksMask = kUtcMarker - 1;

DateTime ClampToRange(DateTime moment) {
    return {std::clamp<std::int64_t>(moment.ticks, 0, kMaxTicks)};
}

std::string_view TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The whole text as one number of type T, or nothing.
template <class T>
std::optional<T> ParseWholeNumber(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use: "12x" yields 12 with stop at the x,
    // and is refused. A number too large for T sets error.
    if (error != std::errc() || stop != end || text.empty()) return std::nullopt;
    return value;
}

// 2000 is a leap year, 1900 is not.
bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must already be known to lie in 1..12, as it indexes the table.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Reads fields of 1..maxDigits Latin digits separated by single characters.
class FieldReader {
public:
    explicit FieldReader(std::string_view text) : text_(text) {}

    // Takes maxDigits digits at most and leaves the rest: Number(1, 2) on "123/" gives 12, and the
    // Separator call after it then fails on the 3. With too few digits nothing is consumed.
    std::optional<int> Number(std::size_t minDigits, std::size_t maxDigits) {
        std::size_t digits = 0;
        while (digits < text_.size() && digits < maxDigits && text_[digits] >= '0' && text_[digits] <= '9') {
            ++digits;
        }
        if (digits < minDigits) return std::nullopt;
        const auto value = ParseWholeNumber<int>(text_.substr(0, digits));
        text_.remove_prefix(digits);
        return value;
    }
    bool Separator(char expected) {
        if (text_.empty() || text_.front() != expected) return false;
        text_.remove_prefix(1);
        return true;
    }
    // Answers whether there was a blank at all, which lets the caller insist on one.
    bool SkipBlanks() {
        const auto before = text_.size();
        while (!text_.empty() && (text_.front() == ' ' || text_.front() == '\t')) text_.remove_prefix(1);
        return text_.size() != before;
    }
    bool AtEnd() const { return text_.empty(); }

private:
    // The part not yet read; it only views the caller's text, which must outlive the reader.
    std::string_view text_;
};

}  // namespace

std::string WriteMarkedTickText(DateTime local) {
    // Clamped after the conversion, since the shift to UTC can push a moment near either end out
    // of range.
    const auto utcTicks = static_cast<std::uint64_t>(ClampToRange(Engine::Clock::ToUtc(local)).ticks);
    // The local marker is the sign bit, so the number comes out negative: 0 ticks are written as
    // -9223372036854775808.
    return std::to_string(std::bit_cast<std::int64_t>(utcTicks | kLocalMarker));
}

std::optional<DateTime> ParseMarkedTickText(std::string_view text) {
    const auto value = ParseWholeNumber<std::int64_t>(TrimBlanks(text));
    if (!value) return std::nullopt;
    const auto bits = std::bit_cast<std::uint64_t>(*value);
    const bool local = (bits & kLocalMarker) != 0;
    const bool utc = (bits & kUtcMarker) != 0;
    if (local && utc) return std::nullopt;
    const auto ticks = static_cast<std::int64_t>(bits & kTicksMask);
    // The 62 bits can hold more than kMaxTicks, so the range still needs a test.
    if (ticks > kMaxTicks) return std::nullopt;
    // Unmarked ticks come back unshifted; with either marker they count as UTC and are converted
    // below.
    if (!local && !utc) return DateTime{ticks};
    return ClampToRange(Engine::Clock::ToLocal({ticks}));
}

std::string WriteDateText(DateTime local) {
    // The clamp keeps the year within its four digits. Fractions of a second are not written, so
    // they are lost on reading back.
    const DateTime moment = ClampToRange(local);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d %02d:%02d:%02d", moment.Month(), moment.Day(),
                  moment.Year(), moment.Hour(), moment.Minute(), moment.Second());
    return buffer;
}

std::string WriteDayText(DateTime local) {
    return WriteDateText(local.Date());
}

std::optional<DateTime> ParseDateText(std::string_view text) {
    FieldReader reader(TrimBlanks(text));
    const auto month = reader.Number(1, 2);
    if (!month || !reader.Separator('/')) return std::nullopt;
    const auto day = reader.Number(1, 2);
    if (!day || !reader.Separator('/')) return std::nullopt;
    const auto year = reader.Number(4, 4);
    if (!year) return std::nullopt;
    int hour = 0, minute = 0, second = 0;
    // The time is optional, and "3/7/2024" reads as midnight on 7 March. Once anything follows the
    // year, a blank and all three time fields are required.
    if (!reader.AtEnd()) {
        if (!reader.SkipBlanks()) return std::nullopt;
        const auto h = reader.Number(1, 2);
        if (!h || !reader.Separator(':')) return std::nullopt;
        const auto m = reader.Number(1, 2);
        if (!m || !reader.Separator(':')) return std::nullopt;
        const auto s = reader.Number(1, 2);
        if (!s || !reader.AtEnd()) return std::nullopt;
        hour = *h, minute = *m, second = *s;
    }
    // The month is tested before DaysInMonth uses it. 02/29/2024 passes, 02/29/2023 is refused.
    if (*year < 1 || *month < 1 || *month > 12 || *day < 1 || *day > DaysInMonth(*year, *month)) {
        return std::nullopt;
    }
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    return DateTime::FromCivil(*year, *month, *day, hour, minute, second);
}

std::string WriteTickText(DateTime local) {
    return std::to_string(ClampToRange(local).ticks);
}

std::optional<DateTime> ParseTickText(std::string_view text) {
    // Parsed as unsigned, so a minus sign fails, and with it the negative numbers
    // WriteMarkedTickText produces.
    const auto value = ParseWholeNumber<std::uint64_t>(TrimBlanks(text));
    if (!value || *value > static_cast<std::uint64_t>(kMaxTicks)) return std::nullopt;
    return DateTime{static_cast<std::int64_t>(*value)};
}

std::string_view WriteFlagText(bool value) {
    return value ? "true" : "false";
}

std::optional<bool> ParseFlagText(std::string_view text) {
    const std::string_view trimmed = TrimBlanks(text);
    const auto equalsIgnoringCase = [trimmed](std::string_view word) {
        return std::ranges::equal(trimmed, word, [](char a, char b) {
            // Only the stored text is folded to lower case, so the words compared with it must be
            // lower case already.
            return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
        });
    };
    if (equalsIgnoringCase("true")) return true;
    if (equalsIgnoringCase("false")) return false;
    return std::nullopt;
}

}  // namespace Lumora::Game::Common::StoredFormats
