/*
 * Formats text and numbers for display without relying on the process locale. The case and
 * shortening functions walk UTF-8 with Decode, which yields one character and the number of bytes
 * to step over, so a multi-byte letter is not cut in half. MapCase joins Decode, a letter mapping
 * and Encode, and copies through the bytes that Decode could not read. Number grouping works on
 * the decimal digits and takes its separator from the current language.
 */
#include "core/StringUtils.h"

#include <array>
#include <cstdint>

#include "platform/locale/Localization.h"

namespace Lumora::Core {
namespace {

// One character read from UTF-8: its code point and byte length; a stray byte reads as itself, one
// byte long, and is never case-changed.
struct Utf8Char {
    char32_t code = 0;
    std::size_t length = 1;
    bool valid = false;
};

// Reads the character that starts at `at`, which must lie inside the text. The result advances by
// at least one byte, so loops that add its length come to an end.
Utf8Char Decode(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(at);
    // The fallback for every early return: the lead byte alone, valid only when it is ASCII.
    Utf8Char c{lead, 1, lead < 0x80};
    // Bytes 0x80 to 0xC1 cannot start a sequence: they are continuation bytes or leads of overlong
    // two-byte forms. They get length 0 and take the fallback.
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    // A sequence cut off by the end of the text also falls back, before any byte past the end is
    // read.
    if (lead < 0x80 || length == 0 || at + length > text.size()) return c;
    // The mask keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    // For C3 A9 the lead gives 3, and 3 << 6 | 0x29 is 0xE9, é.
    char32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return c;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    return {code, length, true};
}

// The reverse of Decode, picking the shortest form that holds the code: 0xC9, É, becomes C3 89.
void Encode(char32_t code, std::string& out) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// Latin-1's lower and upper letters sit 0x20 apart, except the multiplication and division signs.
char32_t Upper(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 0x20;
    // é, 0xE9, becomes 0xC9. The sharp s at 0xDF lies below the range and is kept.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    // The capital of ÿ lies outside Latin-1, so the 0x20 step cannot reach it.
    if (c == 0xFF) return 0x178;
    return c;
}

char32_t Lower(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 0x20;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    if (c == 0x178) return 0xFF;
    return c;
}

template <class Map>
std::string MapCase(std::string_view text, Map map) {
    std::string out;
    // The letter pairs mapped here take equally many bytes in either case, so the input size is a
    // fitting reserve.
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Char c = Decode(text, at);
        if (c.valid) {
            Encode(map(c.code), out);
        } else {
            out.append(text.substr(at, c.length));
        }
        at += c.length;
    }
    return out;
}

}  // namespace

std::string StringUtils::ToUpper(std::string_view text) {
    return MapCase(text, Upper);
}

std::string StringUtils::ToLower(std::string_view text) {
    return MapCase(text, Lower);
}

std::string StringUtils::UpperFirst(std::string_view text) {
    if (text.empty()) return {};
    // The split is at a byte length, so "éLODIE" is cut after two bytes and gives "Élodie".
    const std::size_t first = Decode(text, 0).length;
    return ToUpper(text.substr(0, first)) + ToLower(text.substr(first));
}

std::string StringUtils::ShortDisplayText(std::string_view text, std::size_t maxCharacters) {
    std::string out;
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Char c = Decode(text, at);
        // Validity is tested first: a stray byte from 0x80 to 0x9F would otherwise pass for a
        // control character and vanish instead of showing as a replacement mark.
        const bool control = c.valid && (c.code < 0x20 || (c.code >= 0x7F && c.code < 0xA0));
        if (!control) {
            // The last place goes to the ellipsis only when more text follows: with a limit of 3,
            // "Candy" gives "Ca…" while "Can" stays whole.
            if (count + 1 == maxCharacters && at + c.length < text.size()) {
                out += "\u2026";
                return out;
            }
            // A broken byte shows as the replacement mark rather than upsetting the font renderer.
            out.append(c.valid ? text.substr(at, c.length) : std::string_view("\uFFFD"));
            if (++count == maxCharacters) return out;
        }
        at += c.length;
    }
    return out;
}

std::string StringUtils::DisplayCamelCaseString(std::string_view text) {
    std::string words;
    if (text.empty()) return words;
    // Enough for the worst case, where every later letter is a capital and gains a space: "ABC"
    // becomes "A b c".
    words.reserve(text.size() * 2);
    // Copied outside the loop, so a leading capital gets no space and keeps its case.
    words.push_back(text.front());
    // Plain ASCII tests: the process locale must not change how a name reads.
    for (const char c : text.substr(1)) {
        if (c >= 'A' && c <= 'Z') {
            words.push_back(' ');
            words.push_back(static_cast<char>(c - 'A' + 'a'));
        } else {
            words.push_back(c);
        }
    }
    return words;
}

std::string StringUtils::FormatGrouped(long long value, std::string_view separator) {
    const bool negative = value < 0;
    // In unsigned arithmetic, so the most negative value has a magnitude too.
    const unsigned long long magnitude =
        negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    const std::string digits = std::to_string(magnitude);
    std::string out = negative ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A separator goes in where the digits left are a multiple of three: in 12345 at i = 2,
        // with three left, giving 12,345. The i > 0 test keeps 123 from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
        out.push_back(digits[i]);
    }
    return out;
}

std::string StringUtils::FormatGrouped(long long value) {
    // English, French (a no-break space), Spanish: the order of the supported languages.
    static constexpr std::array<std::string_view, 3> kSeparators{",", "\u00a0", "."};
    const int language = Platform::Locale::CurrentLanguageIndex();
    // An index outside the table, negative ones included, uses the English comma.
    const bool known = language >= 0 && static_cast<std::size_t>(language) < kSeparators.size();
    return FormatGrouped(value, known ? kSeparators[static_cast<std::size_t>(language)] : kSeparators[0]);
}

}  // namespace Lumora::Core
