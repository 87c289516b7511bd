#pragma once

#include <string>
#include <string_view>

namespace Lumora::Core {

class StringUtils {
public:
    // Turns an identifier into words: "ColorBomb" gives "Color bomb". Only ASCII capitals split.
    static std::string DisplayCamelCaseString(std::string_view text);
};

}  // namespace Lumora::Core
