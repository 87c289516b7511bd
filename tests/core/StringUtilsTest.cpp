#include <gtest/gtest.h>

#include <string>

#include "core/StringUtils.h"

namespace Lumora::Core {
namespace {

TEST(StringUtils, DisplayCamelCaseStringSplitsAtCapitals) {
    const struct {
        std::string text;
        std::string words;
    } cases[] = {
        {"ColorBomb", "Color bomb"},
        {"", ""},
        {"A", "A"},
        {"ABC", "A b c"},
        {"colorBomb", "color bomb"},
        {"Syrup2", "Syrup2"},
        {"Level10Boss", "Level10 boss"},
        {"2Fast", "2 fast"},
        {"Already split", "Already split"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringUtils::DisplayCamelCaseString(c.text), c.words) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace Lumora::Core
