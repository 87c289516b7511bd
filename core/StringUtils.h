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
};

}  // namespace Lumora::Core
