#include "core/StringUtils.h"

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

}  // namespace Lumora::Core
