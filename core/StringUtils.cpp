#include "core/StringUtils.h"

#include <array>

#include "platform/locale/Localization.h"

namespace Lumora::Core {

std::string StringUtils::DisplayCamelCaseString(std::string_view text) {
    std::string words;
    if (text.empty()) return words;
    words.reserve(text.size() * 2);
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
        if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
        out.push_back(digits[i]);
    }
    return out;
}

std::string StringUtils::FormatGrouped(long long value) {
    // English, French (a no-break space), Spanish: the order of the supported languages.
    static constexpr std::array<std::string_view, 3> kSeparators{",", "\u00a0", "."};
    const int language = Platform::Locale::CurrentLanguageIndex();
    const bool known = language >= 0 && static_cast<std::size_t>(language) < kSeparators.size();
    return FormatGrouped(value, known ? kSeparators[static_cast<std::size_t>(language)] : kSeparators[0]);
}

}  // namespace Lumora::Core
