#pragma once

#include <string>
#include <string_view>

namespace Lumora::Core {

class StringUtils {
public:
    // Turns an identifier into words: "ColorBomb" gives "Color bomb". Only ASCII capitals split.
    static std::string DisplayCamelCaseString(std::string_view text);
    // Whole number with digit grouping in the current language's way ("12,345", "12 345", "12.345").
    static std::string FormatGrouped(long long value);
    static std::string FormatGrouped(long long value, std::string_view separator);

    // UTF-8 case changes of the Latin letters (ASCII and Latin-1, as in names like "Élodie" or
    // "Núñez"); every other character, and any byte that is not valid UTF-8, is kept as it is.
    static std::string ToUpper(std::string_view text);
    static std::string ToLower(std::string_view text);
    // The first character in upper case and the rest in lower case.
    static std::string UpperFirst(std::string_view text);
    // At most `maxCharacters` characters, the last of them an ellipsis when the text was longer;
    // control characters are left out, so a label never breaks its line on them, and a byte that is
    // not UTF-8 shows as U+FFFD.
    static std::string ShortDisplayText(std::string_view text, std::size_t maxCharacters);
};

}  // namespace Lumora::Core
