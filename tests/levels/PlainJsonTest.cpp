#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/common/PlainJson.h"

namespace {

namespace fs = std::filesystem;
using Lumora::Game::Common::ParsePlainJson;
using Json = nlohmann::json;

// Equal values of equal kinds all the way down: 1, 1u and 1.0 compare equal as JSON but are not the
// same document to a reader that asks for the kind.
bool SameDocument(const Json& a, const Json& b) {
    if (a.type() != b.type()) return false;
    if (a.is_object()) {
        if (a.size() != b.size()) return false;
        for (auto it = a.begin(), other = b.begin(); it != a.end(); ++it, ++other) {
            if (it.key() != other.key() || !SameDocument(it.value(), other.value())) return false;
        }
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!SameDocument(a[i], b[i])) return false;
        }
        return true;
    }
    return a == b;
}

std::optional<Json> GeneralParse(const std::string& text) {
    try {
        return Json::parse(text);
    } catch (const Json::exception&) {
        return std::nullopt;
    }
}

// What the plain reader makes of a text must be what the general parser makes of it, or nothing.
void ExpectAgreement(const std::string& text, const std::string& what) {
    const std::optional<Json> plain = ParsePlainJson(text);
    if (!plain) return;
    const std::optional<Json> general = GeneralParse(text);
    ASSERT_TRUE(general) << what << ": read a text the general parser rejects";
    EXPECT_TRUE(SameDocument(*plain, *general)) << what << ": " << plain->dump() << " vs " << general->dump();
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(PlainJson, ReadsEveryShippedFileAsTheGeneralParserDoes) {
    const fs::path resources = fs::path(LUMORA_SOURCE_DIR) / "resources";
    std::vector<fs::path> files = {resources / "game_configuration.json"};
    for (const auto& entry : fs::directory_iterator(resources / "Levels")) files.push_back(entry.path());
    for (const fs::path& file : files) {
        const std::string text = ReadFile(file);
        ASSERT_TRUE(ParsePlainJson(text)) << file << " is not plain: every load would take the slow road";
        ExpectAgreement(text, file.string());
    }
}

TEST(PlainJson, AgreesWithTheGeneralParserOnEveryFuzzCorpusFile) {
    for (const char* target : {"level", "config"}) {
        const fs::path folder = fs::path(LUMORA_SOURCE_DIR) / "fuzz" / "corpus" / target;
        for (const auto& entry : fs::directory_iterator(folder))
            ExpectAgreement(ReadFile(entry.path()), entry.path().string());
    }
}

TEST(PlainJson, ReadsThePlainSubsetAndDeclinesTheRest) {
    struct Case {
        std::string text;
        bool plain;
    };
    const std::string deep = std::string(70, '[') + std::string(70, ']');
    const std::vector<Case> cases = {
        {R"({"a": [1, -2, 0, -0, 3.5, -1e3, 2E+2, 1.25e-2, true, false, null, "x"]})", true},
        {" \t\r\n{ } ", true},
        {"[]", true},
        {R"("tab\tquote\" slash\/ back\\ \b\f\n\r")", true},
        {R"({"a": 1, "a": 2})", true},  // the last value wins in both
        {"999999999999999999", true},
        {"-999999999999999999", true},
        {"1e-400", true},  // underflows to zero in both
        {std::string(64, '[') + std::string(64, ']'), true},
        // Outside the subset: the general parser reads these (or words their error).
        {"18446744073709551615", false},
        {"123456789012345678901234567890", false},
        {R"("\u0041")", false},
        {"\"caf\xC3\xA9\"", false},
        {"\xEF\xBB\xBF{}", false},
        {deep, false},
        // Malformed.
        {"", false},
        {"01", false},
        {"1.", false},
        {".5", false},
        {"-", false},
        {"+1", false},
        {"1e", false},
        {"1e+", false},
        {"1e999", false},
        {"[1,]", false},
        {R"({"a":1,})", false},
        {R"({"a" 1})", false},
        {"{1: 2}", false},
        {"tru", false},
        {"nul", false},
        {"truex", false},
        {"[1 2]", false},
        {"{} {}", false},
        {"\"open", false},
        {"\"bad \\x escape\"", false},
        {"\"control \x01\"", false},
        {std::string("[\0]", 3), false},
        {"// comment\n{}", false},
        {"[1] x", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParsePlainJson(c.text).has_value(), c.plain) << c.text;
        ExpectAgreement(c.text, c.text);
    }
}

}  // namespace
