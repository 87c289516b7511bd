/*
 * Table-driven checks of three text helpers: splitting camel case into words, capitalising a first
 * character and shortening text for display. Each test walks its rows with EXPECT_EQ, which
 * carries on after a failure, so one bad row does not hide the rest, and the input is printed in
 * quotes to tell which row it was.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/StringUtils.h"

namespace Lumora::Core {
namespace {

// A digit never starts a word but a capital after it does, so "Syrup2" stays whole while "2Fast"
// splits before the F.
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

TEST(StringUtils, UpperFirstChangesWholeCharactersOnly) {
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"aLICE", "Alice"},
        {"a", "A"},
        {"", ""},
        {"éLODIE", "Élodie"},
        {"NÚÑEZ", "Núñez"},
        {"ÿ", "\u0178"},
        {"\U0001F600SMILE", "\U0001F600smile"},  // an emoji first stays whole
        {"o'BRIEN-SMITH", "O'brien-smith"},
        {"\xE9lodie", "\xE9lodie"},  // a stray Latin-1 byte is kept, not mangled into UTF-8
        {"\xC3", "\xC3"},            // a cut-off sequence too
        {"×÷", "×÷"},                // signs, not letters
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringUtils::UpperFirst(c.text), c.shown) << '"' << c.text << '"';
    }
}

// The limit counts characters, not bytes, and the ellipsis takes one of them: "Alexandrina" at 5
// keeps four letters, while "Alice" fits exactly.
TEST(StringUtils, ShortDisplayTextCutsAtCharactersAndDropsControls) {
    const struct {
        std::string text;
        std::size_t max;
        std::string shown;
    } cases[] = {
        {"Alice", 10, "Alice"},
        {"Alexandrina", 5, "Alex\u2026"},
        {"Alice", 5, "Alice"},
        {"\U0001F600\U0001F600\U0001F600", 2, "\U0001F600\u2026"},
        {"A\tb\nc\x7F", 10, "Abc"},
        {"ab\xFF"
         "c",
         10, "ab\uFFFDc"},
        {"", 3, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringUtils::ShortDisplayText(c.text, c.max), c.shown) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace Lumora::Core
