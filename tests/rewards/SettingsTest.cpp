/*
 * Checks how Settings answers once a file lies in the data folder: readable keys give their
 * values, while missing, mistyped or unparsable ones give the caller's fallback. Each test works
 * in a temporary folder named after the process id, and Write replaces the file and reloads before
 * anything is looked up.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/Settings.h"
#include "platform/engine/Application.h"

namespace {

using Lumora::Core::Settings;

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("lumora-settings-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        Lumora::Engine::Application::SetPersistentDataPath(dir.string());
    }
    void TearDown() override {
        // Settings are shared by the whole process, so they are read again without this folder;
        // otherwise one test's values would reach the next.
        Lumora::Engine::Application::SetPersistentDataPath("");
        Settings::Reload();
        std::filesystem::remove_all(dir);
    }
    void Write(const std::string& text) {
        // The unnamed stream closes at the end of this statement, so the text is on file before
        // Reload reads it.
        std::ofstream(dir / Settings::kDataFolderFile) << text;
        Settings::Reload();
    }
    std::filesystem::path dir;
};

TEST_F(SettingsTest, TheDataFolderFileOverridesTheShippedValuesKeyByKey) {
    Write(R"({"developer": {"grantVideoRewardsAtOnce": true, "extra": 7, "name": "x"}})");
    EXPECT_TRUE(Settings::Bool("developer/grantVideoRewardsAtOnce", false));
    EXPECT_EQ(Settings::Int("developer/extra", 0), 7);
    EXPECT_EQ(Settings::String("developer/name", ""), "x");
    EXPECT_EQ(Settings::Int("developer/missing", 3), 3);
}

TEST_F(SettingsTest, ABrokenOrMistypedFileLeavesTheDefaults) {
    // The binary text starts with a null byte, so its length of 3 is given; without it the string
    // would end up empty.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"not JSON", "{\"developer\": {"},
        {"not an object", "[true]"},
        {"a value of the wrong type", R"({"developer": {"grantVideoRewardsAtOnce": "yes"}})"},
        {"a path through a value", R"({"developer": 1})"},
        {"binary", std::string("\0\xff\xfe", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.text);
        EXPECT_FALSE(Settings::Bool("developer/grantVideoRewardsAtOnce", false));
        EXPECT_EQ(Settings::Int("developer/grantVideoRewardsAtOnce", 5), 5);
    }
    std::filesystem::remove(dir / Settings::kDataFolderFile);
    std::filesystem::create_directory(dir / Settings::kDataFolderFile);  // a folder in the file's place
    Settings::Reload();
    EXPECT_FALSE(Settings::Bool("developer/grantVideoRewardsAtOnce", false));
}

}  // namespace
