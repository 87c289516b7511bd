/*
 * Reads a plain subset of JSON in one forward pass and yields no value for anything else, valid or
 * not. ParsePlainJson starts a PlainReader, whose ReadValue chooses a reader by the first
 * character; objects and arrays call ReadValue again for what they hold. The readers share the
 * cursor at_, which never moves back, and a false from one of them goes straight up to the top. A
 * partly built document is dropped there, so the caller gets a whole one or none.
 */
#include "game/common/PlainJson.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace Lumora::Game::Common {

namespace {

using Json = nlohmann::json;

constexpr std::ptrdiff_t kMaxIntegerDigits = 18;  // below 2^63, so no value can overflow
constexpr std::ptrdiff_t kMaxFloatLength = 63;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Every reader returns false as soon as the text leaves the plain subset; the caller then gives up.
class PlainReader {
public:
    explicit PlainReader(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

    bool ReadDocument(Json& out) {
        // A byte-order mark is the general parser's business.
        if (at_ != end_ && static_cast<unsigned char>(*at_) == 0xEF) return false;
        if (!ReadValue(out, 0)) return false;
        SkipSpace();
        // Text left after the value fails the whole document, as in "{} 1".
        return at_ == end_;
    }

private:
    void SkipSpace() {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
    }

    bool Take(char expected) {
        if (at_ == end_ || *at_ != expected) return false;
        ++at_;
        return true;
    }

    bool ReadValue(Json& out, int depth) {
        SkipSpace();
        if (at_ == end_) return false;
        switch (*at_) {
            case '{':
                // Depth counts the containers already open, so at most kMaxPlainDepth can nest and
                // the recursion stays bounded.
                return depth < kMaxPlainDepth && ReadObject(out, depth + 1);
            case '[':
                return depth < kMaxPlainDepth && ReadArray(out, depth + 1);
            case '"': {
                std::string text;
                if (!ReadString(text)) return false;
                out = std::move(text);
                return true;
            }
            case 't':
                return ReadLiteral("true", Json(true), out);
            case 'f':
                return ReadLiteral("false", Json(false), out);
            case 'n':
                return ReadLiteral("null", Json(nullptr), out);
            default:
                // Characters that start no value end up here too and are refused by ReadNumber.
                // That is how the "]" after the comma in "[1,]" fails.
                return ReadNumber(out);
        }
    }

    // The length is compared first, so the view never reaches past the end. What follows the word
    // is not checked here: "truex" passes, and the caller then fails on the "x".
    bool ReadLiteral(std::string_view word, Json value, Json& out) {
        if (static_cast<std::size_t>(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word)
            return false;
        at_ += word.size();
        out = std::move(value);
        return true;
    }

    bool ReadObject(Json& out, int depth) {
        ++at_;  // '{'
        out = Json::object();
        auto& members = out.get_ref<Json::object_t&>();
        SkipSpace();
        if (Take('}')) return true;
        while (true) {
            SkipSpace();
            std::string key;
            // After a comma a key must follow, so the closing brace in {"a":1,} is refused here.
            if (at_ == end_ || *at_ != '"' || !ReadString(key)) return false;
            SkipSpace();
            if (!Take(':')) return false;
            Json value;
            if (!ReadValue(value, depth)) return false;
            // A repeated key keeps its last value, as with the general parser.
            members[std::move(key)] = std::move(value);
            SkipSpace();
            if (Take(',')) continue;
            return Take('}');
        }
    }

    bool ReadArray(Json& out, int depth) {
        ++at_;  // '['
        out = Json::array();
        auto& elements = out.get_ref<Json::array_t&>();
        SkipSpace();
        if (Take(']')) return true;
        while (true) {
            Json value;
            if (!ReadValue(value, depth)) return false;
            elements.push_back(std::move(value));
            SkipSpace();
            if (Take(',')) continue;
            return Take(']');
        }
    }

    // ASCII only: checking other bytes as UTF-8 is the general parser's job, as are \u escapes.
    bool ReadString(std::string& out) {
        ++at_;  // '"'
        // Start of the stretch not yet copied. Plain characters are appended in one block at the
        // next backslash or closing quote: ab\ncd adds "ab", a line feed, then "cd".
        const char* run = at_;
        while (at_ != end_) {
            const auto c = static_cast<unsigned char>(*at_);
            if (c == '"') {
                out.append(run, at_);
                ++at_;
                return true;
            }
            if (c < 0x20 || c >= 0x80) return false;
            if (c != '\\') {
                ++at_;
                continue;
            }
            out.append(run, at_);
            if (++at_ == end_) return false;
            switch (*at_) {
                case '"':
                case '\\':
                case '/':
                    out += *at_;
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                default:
                    return false;
            }
            // The next stretch begins after the escape letter, which has already been translated.
            run = ++at_;
        }
        // The text ended before a closing quote.
        return false;
    }

    // The JSON number grammar exactly. Integers become signed when written with a minus and unsigned
    // otherwise; others are read by strtod, as the general parser reads them.
    bool ReadNumber(Json& out) {
        const char* start = at_;
        const bool negative = Take('-');
        const char* digits = at_;
        // A zero is taken alone, so "012" stops after the 0 and the caller fails on the "12" left
        // over.
        if (!Take('0') && !SkipDigits()) return false;  // no leading zeros
        const char* digitsEnd = at_;
        bool integer = true;
        if (Take('.')) {
            if (!SkipDigits()) return false;
            integer = false;
        }
        if (Take('e') || Take('E')) {
            // At most one sign is taken; in "1e+-5" the minus then fails as a missing digit.
            if (!Take('+')) Take('-');
            if (!SkipDigits()) return false;
            // A fraction or exponent makes the number a double even when its value is whole, as
            // with 2.0 or 1e2.
            integer = false;
        }
        if (integer) {
            // The minus is not counted. The limit is on length, not value: 1234567890123456789
            // would fit 64 bits but has 19 digits and is left to the general parser.
            if (digitsEnd - digits > kMaxIntegerDigits) return false;
            std::uint64_t value = 0;
            for (const char* d = digits; d != digitsEnd; ++d)
                value = value * 10 + static_cast<std::uint64_t>(*d - '0');
            if (negative) {
                out = -static_cast<std::int64_t>(value);
            } else {
                out = value;
            }
            return true;
        }
        const std::ptrdiff_t length = at_ - start;
        if (length > kMaxFloatLength) return false;
        // strtod needs a terminating zero, which a string_view does not promise, so the number is
        // copied; 63 characters and the zero just fit.
        char buffer[kMaxFloatLength + 1];
        std::memcpy(buffer, start, static_cast<std::size_t>(length));
        buffer[length] = '\0';
        char* parsedEnd = nullptr;
        const double value = std::strtod(buffer, &parsedEnd);
        // A locale with another decimal point, or a number too large for a double: the general parser's.
        if (parsedEnd != buffer + length || !std::isfinite(value)) return false;
        out = value;
        return true;
    }

    // Takes one digit or more. False when there is none, which is what refuses "1." and "1e".
    bool SkipDigits() {
        if (at_ == end_ || !IsDigit(*at_)) return false;
        while (at_ != end_ && IsDigit(*at_)) ++at_;
        return true;
    }

    // Both point into the caller's text, which must outlive the reader.
    const char* at_;
    const char* end_;
};

}  // namespace

std::optional<nlohmann::json> ParsePlainJson(std::string_view text) {
    Json document;
    if (!PlainReader(text).ReadDocument(document)) return std::nullopt;
    return document;
}

}  // namespace Lumora::Game::Common
