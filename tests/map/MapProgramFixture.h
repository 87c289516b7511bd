/*
 * Tests the map from outside, by running the built program as a child process and reading the JSON
 * scene dump it writes. Seed fills the store before a run, RunMap writes the input script, starts
 * the program and parses the dump, and StoredInt reads the store afterwards. The static helpers
 * walk the parsed dump and accept a null node, so lookups can be chained and a missing object
 * shows up in the final comparison. Node pointers point into the dump, which has to outlive them.
 */
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "game/common/StoredFormats.h"
#include "platform/engine/Clock.h"
#include "platform/store/DataFolder.h"
#include "platform/store/SqliteStore.h"
#include "tests/frontend/ProgramFixture.h"

namespace Lumora::Testing {

// Runs the lumora program headless on the level map over a data folder of its own, seeded through the
// real store, and reads the scene dump it leaves.
class MapProgramTest : public ::testing::Test {
protected:
    using Value = std::variant<int, std::string>;
    using json = nlohmann::json;

    void SetUp() override {
        // The process id and the test name give each running test a folder of its own for the
        // store, script, dump and output.
        dir = std::filesystem::temp_directory_path() /
              ("lumora-map-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "data");
        // Today's daily bonus was given, so only what a test sets up opens by itself.
        Seed({{"date_last_played", Game::Common::StoredFormats::WriteDayText(Engine::Clock::Now())}});
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Looks for the program in the folder of the running test binary, which /proc/self/exe links
    // to. If the link cannot be read the path is empty and the result is just "lumora".
    static std::filesystem::path ProgramPath() {
        std::error_code error;
        return std::filesystem::read_symlink("/proc/self/exe", error).parent_path() / "lumora";
    }

    std::string StoreFile() const { return Platform::DataFolder::StoreFilePath((dir / "data").string()); }

    // Opens the store for this call only, so it is closed again before the program starts on the
    // same file. Values add to what is there: the bonus day from SetUp stays unless a test gives
    // that key again.
    void Seed(const std::map<std::string, Value>& values) const {
        auto store = Platform::SqliteStore::Open(StoreFile());
        ASSERT_TRUE(store);
        for (const auto& [key, value] : values) {
            // The variant's type decides how a value is stored, so a number written as a string is
            // stored as a string.
            if (const int* number = std::get_if<int>(&value))
                store->SetInt(key, *number);
            else
                store->SetString(key, std::get<std::string>(value));
        }
    }

    // Tells a stored 0 from a key that was never written: the first gives 0, the second gives
    // nothing, as does a store that cannot be opened.
    std::optional<int> StoredInt(const std::string& key) const {
        auto store = Platform::SqliteStore::Open(StoreFile());
        if (!store || !store->HasKey(key)) return std::nullopt;
        return store->GetInt(key, 0);
    }

    // Plays `script` (input-script lines) on the map (or `startScene`) for `seconds` and returns the
    // scene dump.
    json RunMap(const std::string& script, double seconds, int expectedExit = 0) {
        // The temporary stream closes at the end of the statement, so the script is complete
        // before the program reads it.
        std::ofstream(dir / "script.txt") << script;
        // SDL gets drivers that need no display or sound device, and the banner is switched off.
        // Paths are quoted for the shell. Both output streams go to out.txt, so a failed check can
        // print them.
        const std::string command =
            "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + ProgramPath().string() +
            "' --headless --setting ads/banner=false --scene " + startScene + " --data-dir '" +
            (dir / "data").string() + "' --input-script '" + (dir / "script.txt").string() + "' --seconds " +
            std::to_string(seconds) + " --dump-scene '" + (dir / "dump.json").string() + "' > '" +
            (dir / "out.txt").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        // The status from std::system packs more than the exit code: an exit with 3 arrives as 768
        // on Linux and is unpacked to 3. An end other than a normal exit becomes -1, which cannot
        // be mistaken for an exit code.
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        EXPECT_EQ(code, expectedExit) << Output();
        std::ifstream in(dir / "dump.json");
        // Without a dump the result is an empty object, in which Find finds nothing.
        if (!in) return json::object();
        // Exceptions are turned off, so a damaged dump gives a discarded value and the test fails
        // at its own checks instead of at a throw.
        return json::parse(in, nullptr, false);
    }

    std::string Output() const {
        std::ifstream in(dir / "out.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The first object named `name`, depth first, among the scene's objects.
    static const json* Find(const json& dump, const std::string& name) {
        const auto objects = dump.find("objects");
        return objects == dump.end() ? nullptr : FindIn(*objects, name);
    }
    static const json* FindIn(const json& nodes, const std::string& name) {
        return Testing::FindObjectIn(nodes, name);
    }
    // Searches only below the given node, which tells apart objects of the same name in different
    // places. A null node passes through as null.
    static const json* Child(const json* node, const std::string& name) {
        if (!node) return nullptr;
        const auto children = node->find("children");
        return children == node->end() ? nullptr : FindIn(*children, name);
    }
    // "<missing>" means there is no such node, while an empty string means that the node is there
    // but carries no text.
    static std::string TextOf(const json* node) { return node ? node->value("text", "") : "<missing>"; }
    static std::string SpriteOf(const json* node) { return node ? node->value("sprite", "") : "<missing>"; }
    // A missing node counts as inactive, so a check that something is hidden passes for an object
    // that does not exist.
    static bool Active(const json* node) { return node && node->value("activeInHierarchy", false); }
    static std::vector<std::string> Popups(const json& dump) {
        return dump.value("openPopups", std::vector<std::string>{});
    }

    // A press and release on the middle of the object's rectangle at `time`.
    static std::string Tap(const json* node, double time) {
        // Returns a line that starts with # in place of a touch, so the result can still be joined
        // with other script lines.
        if (!node) return "# nothing to tap\n";
        const json& rect = (*node)["rect"];
        // The rectangle is given by its corner and size: x 100 with width 40 gives 120.
        const double x = rect["x"].get<double>() + rect["width"].get<double>() / 2;
        const double y = rect["y"].get<double>() + rect["height"].get<double>() / 2;
        std::ostringstream line;
        // Two script lines, the release 0.1 seconds after the press: a tap at 2 goes down at 2 and
        // up at 2.1.
        line << time << " down " << x << " " << y << "\n" << time + 0.1 << " up " << x << " " << y << "\n";
        return line.str();
    }

    std::filesystem::path dir;
    // Can be changed before RunMap to start elsewhere; it goes into the command line without
    // quotes.
    std::string startScene = "LevelScene";
};

}  // namespace Lumora::Testing
