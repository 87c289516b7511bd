#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/sim/SimProgram.h"

// Files lumora-sim must refuse before they cost it memory or time: what is no regular file, what is
// over its kind's size, boards beyond the size limit and levels it could never refill.
namespace {

namespace fs = std::filesystem;
using Lumora::Tests::RunSimProgram;
using Lumora::Tests::SimFixture;
using Lumora::Tests::SimRun;
using nlohmann::json;

class SimRefusedFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(Lumora::Tests::SimProgram())) << "build the lumora-sim target";
        dir = fs::path(::testing::TempDir()) / ("lumora-sim-refused-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // A copy of a fixture level with some fields replaced.
    std::string LevelWith(const std::string& name, const json& changes) {
        std::ifstream in(SimFixture("one_move_win.json"));
        json level = json::parse(in);
        level.update(changes);
        const fs::path file = dir / name;
        std::ofstream(file) << level.dump();
        return file.string();
    }

    // A sparse file of `bytes` zero bytes: costs no disk, reads as that long.
    std::string FileOfSize(const std::string& name, std::uintmax_t bytes) {
        const fs::path file = dir / name;
        std::ofstream(file).close();
        fs::resize_file(file, bytes);
        return file.string();
    }

    fs::path dir;
};

TEST_F(SimRefusedFiles, WhatIsNoRegularFileOrIsTooLargeIsRefusedWithTheReason) {
    const std::string level = SimFixture("one_move_win.json").string();
    const fs::path fifo = dir / "pipe.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"a directory as the level", {"--level", dir.string()}, "it is a directory, not a level file"},
        // Read to the end, these would never finish or never fit in memory.
        {"an endless device as the level", {"--level", "/dev/zero"}, "/dev/zero: it is not a regular file"},
        {"a FIFO without a writer as the level",
         {"--level", fifo.string()},
         "pipe.json: it is not a regular file"},
        {"a level one byte over 4 MiB",
         {"--level", FileOfSize("huge.json", (4u << 20) + 1)},
         "huge.json: the file is larger than a level file may be (4 MiB)"},
        {"an endless device as the configuration",
         {"--level", level, "--config", "/dev/zero"},
         "it is not a regular file (a device, a pipe or a socket), so it cannot be a configuration file"},
        {"a configuration one byte over 1 MiB",
         {"--level", level, "--config", FileOfSize("config.json", (1u << 20) + 1)},
         "config.json: the file is larger than a configuration file may be (1 MiB)"},
        {"a missing level", {"--level", (dir / "none.json").string()}, "none.json: cannot read the file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SimRun run = RunSimProgram(c.args);
        EXPECT_EQ(run.exitCode, 3);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(SimRefusedFiles, BoardsBeyondTheSizeLimitAndLevelsWithoutColoursAreRefusedAtLoad) {
    struct Case {
        const char* name;
        json changes;
        std::string message;  // empty: the level loads
    };
    const std::vector<Case> cases = {
        // Refused before its cells are read: a full board this size took gigabytes.
        {"2000 x 2000",
         {{"width", 2000}, {"height", 2000}, {"tiles", json::array()}},
         "the board is 2000 x 2000 cells; a board may be at most 100 x 100"},
        {"one column too many",
         {{"width", 101}, {"height", 1}},
         "the board is 101 x 1 cells; a board may be at most 100 x 100"},
        {"one row too many",
         {{"width", 1}, {"height", 101}},
         "the board is 1 x 101 cells; a board may be at most 100 x 100"},
        {"the widest board", {{"width", 100}, {"height", 1}, {"tiles", json(std::vector<json>(100))}}, ""},
        // Else the first refill finds no colour for a new candy.
        {"no colours",
         {{"availableColors", json::array()}},
         "availableColors is empty; random candies need colours to be drawn from"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SimRun run = RunSimProgram({"--level", LevelWith("level.json", c.changes)});
        if (c.message.empty()) {
            EXPECT_EQ(run.exitCode, 0) << run.err;
            continue;
        }
        EXPECT_EQ(run.exitCode, 3);
        EXPECT_NE(run.err.find("level.json: " + c.message), std::string::npos) << run.err;
    }
}

TEST_F(SimRefusedFiles, AutoplayWithAnUnreadableConfigurationSaysWhyOnceAndBlamesNoLevel) {
    const fs::path config = dir / "config.json";
    std::ofstream(config) << "{\"extraMovesCost\": \"\xff\"}";
    const SimRun run = RunSimProgram({"--autoplay", "2", "--config", config.string()});
    EXPECT_EQ(run.exitCode, 3);
    const std::string why = "config.json: not valid JSON";
    const std::size_t first = run.err.find(why);
    ASSERT_NE(first, std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(why, first + 1), std::string::npos) << "said once:\n" << run.err;
    EXPECT_EQ(run.err.find("failed to load"), std::string::npos) << run.err;
    // The byte that is not UTF-8 is shown as an escape, not passed on to the terminal.
    EXPECT_NE(run.err.find("\\xff"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\xff'), std::string::npos);
}

}  // namespace
