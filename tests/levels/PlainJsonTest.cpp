/*
 * Holds the fast reader ParsePlainJson to the results of the general JSON parser. The fast reader
 * may decline a text by returning nothing, but whatever it does return must match. Shipped files,
 * the fuzz corpus and a table of small texts are each run through the same comparison, and where
 * it matters a separate check demands that the text was read or declined.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fuzz/targets/PlainJsonCheck.h"
#include "game/common/PlainJson.h"

namespace {

namespace fs = std::filesystem;
using Lumora::Game::Common::ParsePlainJson;
using Json = nlohmann::json;

// What the plain reader makes of a text must be what the general parser makes of it, or nothing.
void ExpectAgreement(const std::string& text, const std::string& what) {
    // The check signals a disagreement by throwing, so an exception is turned into a test failure
    // that names the input.
    EXPECT_NO_THROW(Lumora::Fuzz::RequirePlainJsonAgrees(text)) << what;
}

std::string ReadFile(const fs::path& path) {
    // Binary mode keeps the bytes as they are on disk, without line-ending translation on Windows.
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
        // Agreement alone would also hold if the reader declined the file, so reading it is
        // demanded first.
        ASSERT_TRUE(ParsePlainJson(text)) << file << " is not plain: every load would take the slow road";
        ExpectAgreement(text, file.string());
    }
}

TEST(PlainJson, AgreesWithTheGeneralParserOnEveryFuzzCorpusFile) {
    // Corpus files may be malformed or outside the subset, so only agreement is asked of them.
    for (const char* target : {"level", "config"}) {
        const fs::path folder = fs::path(LUMORA_SOURCE_DIR) / "fuzz" / "corpus" / target;
        for (const auto& entry : fs::directory_iterator(folder))
            ExpectAgreement(ReadFile(entry.path()), entry.path().string());
    }
}

TEST(PlainJson, ReadsThePlainSubsetAndDeclinesTheRest) {
    // The text is a std::string because one case holds a NUL byte, which would cut a C string
    // short.
    struct Case {
        std::string text;
        bool plain;
    };
    // 64 nested arrays are read and these 70 are declined, so the depth limit lies between them.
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
        // Declined texts are compared too, since returning nothing must also satisfy the check.
        ExpectAgreement(c.text, c.text);
    }
}

}  // namespace
