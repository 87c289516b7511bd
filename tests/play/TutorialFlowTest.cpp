// The first levels' tutorials as a player meets them: the lumora program, headless, on a real store
// in a data folder, driven by input scripts and read back through its scene dump and the store.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/frontend/ProgramFixture.h"

namespace Lumora::Tests {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The centre of a cell of a 9 x 9 board on the 1080 x 1920 reference screen.
std::string Cell(int x, int y) {
    // Cells are 108 units wide and high, with the centre of cell 0, 0 at 106, 528. Cell(3, 3)
    // gives "430 852", since 106 + 324 = 430 and 528 + 324 = 852.
    return std::to_string(106 + 108 * x) + " " + std::to_string(528 + 108 * y);
}

// Three script lines with the button held down between them: press in the first cell, move to the
// second 0.05 s later, release there at 0.1 s. Each line ends in a newline, so drags can be joined
// with + as long as their times rise.
std::string Drag(double at, int ax, int ay, int bx, int by) {
    return std::to_string(at) + " down " + Cell(ax, ay) + "\n" + std::to_string(at + 0.05) + " move " +
           Cell(bx, by) + "\n" + std::to_string(at + 0.1) + " up " + Cell(bx, by) + "\n";
}

// Each Run is a process of its own, so only the data folder carries anything from one run to the
// next, while dump_ holds the scene of the latest run.
class TutorialFlow : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run side by side out of each other's
        // folders. Clearing the folder first matters because process ids are reused.
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        dir_ = fs::temp_directory_path() / ("lumora-help-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
    }
    void TearDown() override { fs::remove_all(dir_); }

    void Store(const std::map<std::string, int>& values) { Testing::StoreInts(dir_ / "data", values); }
    std::optional<int> Stored(const std::string& key) { return Testing::StoredInt(dir_ / "data", key); }

    // Blocks until the program has ended, then reads its dump. Returns the exit status, or -1 when
    // the command did not exit normally. A dump that cannot be opened or parsed leaves dump_ as
    // something other than an object, which the lookups below check for.
    int Run(int level, const std::string& script, double seconds) {
        std::error_code error;
        // The link leads to the running test binary, so lumora is looked for beside it and not in
        // the working directory.
        const fs::path program = fs::read_symlink("/proc/self/exe", error).parent_path() / "lumora";
        // The unnamed stream closes at the end of the statement, so the script is complete on disk
        // before the command starts. A tap at 0.3 s comes first in each script, so the caller's
        // own lines have to start after 0.35 s.
        std::ofstream(dir_ / "script.txt") << "0.3 down 540 1650\n0.35 up 540 1650\n" << script;
        const std::string command =
            "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + program.string() +
            "' --headless --setting ads/banner=false --seed 5 --data-dir '" + (dir_ / "data").string() +
            "' --scene GameScene --level " + std::to_string(level) + " --input-script '" +
            (dir_ / "script.txt").string() + "' --seconds " + std::to_string(seconds) + " --dump-scene '" +
            (dir_ / "dump.json").string() + "' > /dev/null 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream in(dir_ / "dump.json");
        dump_ = in ? json::parse(in, nullptr, false) : json();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // False both for an inactive object and for one that is not in the dump at all.
    bool ActiveInHierarchy(const std::string& name) const {
        const json* node = dump_.is_object() ? Testing::FindObjectIn(dump_["objects"], name) : nullptr;
        return node && (*node)["activeInHierarchy"].get<bool>();
    }
    // The object's rectangle on the reference screen: x, y, width, height.
    std::array<double, 4> RectOf(const std::string& name) const {
        // A missing object or rectangle gives zero width and height, which covers no point in the
        // layer count below.
        const json* node = dump_.is_object() ? Testing::FindObjectIn(dump_["objects"], name) : nullptr;
        if (!node || !node->contains("rect")) return {0, 0, 0, 0};
        const json& r = (*node)["rect"];
        return {r["x"].get<double>(), r["y"].get<double>(), r["width"].get<double>(),
                r["height"].get<double>()};
    }

private:
    fs::path dir_;
    json dump_;
};

TEST_F(TutorialFlow, LevelOneShowsItsTutorialOnlyWhileItIsDue) {
    ASSERT_EQ(Run(1, "", 7.5), 0);
    EXPECT_TRUE(ActiveInHierarchy("Level1Help")) << "a first player gets the tutorial";
    EXPECT_TRUE(ActiveInHierarchy("DialogueBox1"));
    EXPECT_TRUE(ActiveInHierarchy("Mask1"));

    // Both runs have the same seed, script and length, so a different outcome has to come from the
    // data folder, where showhelp becomes 1 in between.
    Store({{"showhelp", 1}});
    ASSERT_EQ(Run(1, "", 7.5), 0);
    EXPECT_FALSE(ActiveInHierarchy("Level1Help")) << "done once, it is not shown again";
    EXPECT_FALSE(ActiveInHierarchy("DialogueBox1"));
}

// The dark of a step lies over the whole screen, HUD included, exactly once everywhere but over the
// taught cells, which it leaves clear.
TEST_F(TutorialFlow, AStepDarkensTheHudOnceAndLeavesTheTaughtCellsClear) {
    ASSERT_EQ(Run(1, "", 7.5), 0);
    ASSERT_TRUE(ActiveInHierarchy("Mask1"));
    std::vector<std::array<double, 4>> panels;
    for (const char* name : {"DimTop", "DimBottom", "DimLeft", "DimRight", "ScreenDimTop", "ScreenDimBottom",
                             "ScreenDimLeft", "ScreenDimRight"}) {
        EXPECT_TRUE(ActiveInHierarchy(name)) << name;
        panels.push_back(RectOf(name));
    }
    // Counts the panels over a point. The left and top edges belong to a panel and the right and
    // bottom ones do not, so a point on the line between two adjoining panels counts once.
    const auto layers = [&](double x, double y) {
        return std::count_if(panels.begin(), panels.end(), [&](const std::array<double, 4>& r) {
            return x >= r[0] && x < r[0] + r[2] && y >= r[1] && y < r[1] + r[3];
        });
    };
    const std::array<double, 4> rim = RectOf("CutoutRim");
    // A positive margin widens the rectangle and a negative one shrinks it: for a rim from x = 100
    // to 400, margin 2 takes in 98 to 402 and margin -40 only 140 to 360.
    const auto inside = [&](const std::array<double, 4>& r, double x, double y, double margin) {
        return x > r[0] - margin && x < r[0] + r[2] + margin && y > r[1] - margin && y < r[1] + r[3] + margin;
    };
    int clear = 0;
    for (double y = 5; y < 1920; y += 10) {
        for (double x = 5; x < 1080; x += 10) {
            // The rim's band is where the cut-out's edge lies.
            if (inside(rim, x, y, 2) && !inside(rim, x, y, -40)) continue;
            if (inside(rim, x, y, -40)) {
                clear += layers(x, y) == 0;
                ASSERT_EQ(layers(x, y), 0) << "a taught cell is darkened at " << x << ", " << y;
            } else {
                ASSERT_EQ(layers(x, y), 1) << "darkened " << layers(x, y) << " times at " << x << ", " << y;
            }
        }
    }
    // A cut-out too small to hold any sample would pass the loop unnoticed, so more than 100 clear
    // samples are required.
    EXPECT_GT(clear, 100);
    for (const char* hud : {"SettingsButton", "LimitText", "BoosterRow"}) {
        const std::array<double, 4> r = RectOf(hud);
        EXPECT_EQ(layers(r[0] + r[2] / 2, r[1] + r[3] / 2), 1) << hud << " is not darkened";
    }
}

TEST_F(TutorialFlow, FinishingTheLevelTwoTutorialRaisesShowhelp) {
    // Showhelp starts at 1, the value at which level 1 no longer shows its tutorial, and has to
    // end at 2. The last drag is released at 22.1 s, which leaves nearly 5 s of the 27 for the
    // closing box to go.
    Store({{"showhelp", 1}});
    // The four taught moves of level 2, each once its step has opened.
    const std::string script =
        Drag(7.0, 3, 3, 3, 2) + Drag(12.0, 3, 3, 3, 4) + Drag(17.0, 8, 4, 7, 4) + Drag(22.0, 8, 7, 8, 6);
    ASSERT_EQ(Run(2, script, 27), 0);
    EXPECT_EQ(Stored("showhelp"), 2);
    EXPECT_FALSE(ActiveInHierarchy("DialogueBox5")) << "the closing box has gone";
}

}  // namespace
}  // namespace Lumora::Tests
