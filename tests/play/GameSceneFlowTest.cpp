// The level scene as a player meets it: the lumora program, headless, on a real store in a data
// folder, driven by input scripts and read back through its scene dump and the store.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/board/BoardTestSupport.h"
#include "tests/frontend/ProgramFixture.h"

namespace Lumora::Tests {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Where things are on the 1080 x 1920 reference screen.
struct Point {
    int x;
    int y;
};
// Below the board, whose last row is centred at 528 + 8 * 108 = 1392 and ends at 1446, so a tap
// here closes the goals popup without touching a cell.
constexpr Point kAnywhere{540, 1650};
constexpr Point kPauseButton{1010, 390};
constexpr Point kBombBooster{310, 1780};
constexpr Point kNoMovesPlayButton{540, 1220};
constexpr Point kNoMovesExitButton{540, 1500};

// The centre of a cell of a 9 x 9 board.
Point Cell(int x, int y) {
    // Cells are 108 pixels apart and y grows downwards, so row 0 is the top one: (2, 0) is at
    // (322, 528) and (3, 0) at (430, 528).
    return {106 + 108 * x, 528 + 108 * y};
}

// A 9 x 9 board without a line, whose top row becomes one when (2, 0) and (3, 0) change places.
std::vector<std::string> OneMoveRows() {
    const char* colors = "BGOPR";
    std::vector<std::string> rows;
    for (int y = 0; y < 9; ++y) {
        std::string row;
        for (int x = 0; x < 9; ++x) {
            // The color index grows by 1 along a row and by 2 down a column, modulo 5, so
            // neighbours differ. The patch below makes the top row R R G R R B G O P; moving the G
            // one to the right gives R R R G R.
            char code = colors[(x + 2 * y) % 5];
            if (y == 0 && x < 4) code = "RRGR"[x];
            row += std::string(row.empty() ? "" : " ") + code;
        }
        rows.push_back(row);
    }
    return rows;
}

// Script lines hold a time in seconds, an action and a position. Tap(0.3, kAnywhere) is down at
// 0.3 and up at 0.35. Scripts are joined with + in order of time.
std::string Tap(double at, Point p) {
    return std::to_string(at) + " down " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n" +
           std::to_string(at + 0.05) + " up " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
}

std::string Drag(double at, Point from, Point to) {
    const auto point = [](Point p) { return std::to_string(p.x) + " " + std::to_string(p.y); };
    return std::to_string(at) + " down " + point(from) + "\n" + std::to_string(at + 0.05) + " move " +
           point(to) + "\n" + std::to_string(at + 0.1) + " up " + point(to) + "\n";
}

// The link names the running test binary, so the program is found beside it whatever the working
// directory. If the link can't be read, the path is just "lumora" and the check in SetUp decides.
fs::path ProgramPath() {
    std::error_code error;
    return fs::read_symlink("/proc/self/exe", error).parent_path() / "lumora";
}

// Drives the real program as a child process. A test may fill the store, then writes a level,
// calls Run and reads what is left: the scene dump in dump_, the store and the output. No memory
// is shared, so everything passes through the command line, files and the exit code.
class GameSceneFlow : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Process id and test name keep test programs that run side by side out of each other's
        // folders. What an earlier process with the same id left is wiped before use.
        dir_ = fs::temp_directory_path() / ("lumora-play-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
        ASSERT_TRUE(fs::exists(ProgramPath())) << "build the lumora program beside the tests";
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A data folder without a store, as on a first run.
    void ResetData() {
        fs::remove_all(dir_ / "data");
        fs::create_directories(dir_ / "data");
    }
    void Store(const std::map<std::string, int>& values) { Testing::StoreInts(dir_ / "data", values); }
    std::optional<int> Stored(const std::string& key) { return Testing::StoredInt(dir_ / "data", key); }

    // A level file made from rows of cell codes (see LevelJson).
    std::string Level(const json& overrides) {
        const fs::path file = dir_ / ("level" + std::to_string(levels_++) + ".json");
        // The temporary stream closes at the end of the statement, so the level is on disk before
        // Run starts the program.
        std::ofstream(file) << LevelJson(OneMoveRows(), overrides).dump();
        return file.string();
    }

    // Plays the level with the script for `seconds` and keeps the scene dump of its end.
    int Run(const std::string& level, const std::string& script, double seconds,
            const std::string& extra = "") {
        std::ofstream(dir_ / "script.txt") << script;
        // The SDL drivers do without a display or a sound card, and the fixed seed makes runs
        // repeatable. Paths are quoted because they may hold spaces; extra is not, so it can carry
        // an option and its value, such as --size 540x960.
        const std::string command =
            "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + ProgramPath().string() +
            "' --headless --setting ads/banner=false --seed 5 --data-dir '" + (dir_ / "data").string() +
            "' --scene GameScene --level '" + level + "' --input-script '" + (dir_ / "script.txt").string() +
            "' --seconds " + std::to_string(seconds) + " " + extra + " --dump-scene '" +
            (dir_ / "dump.json").string() + "' > '" + (dir_ / "out.txt").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream in(dir_ / "dump.json");
        // Parsing with exceptions off turns bad JSON into a discarded value, and a file that won't
        // open gives null. Neither is an object, so the readers below fall back instead of
        // throwing.
        dump_ = in ? json::parse(in, nullptr, false) : json();
        // -1 stands for a program ended by a signal, which no exit code can equal.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::vector<std::string> OpenPopups() const {
        // No dump also reads as no popups, so tests check the result of Run first.
        return dump_.is_object() ? dump_["openPopups"].get<std::vector<std::string>>()
                                 : std::vector<std::string>{};
    }
    // The first object of that name, depth first.
    const json* Find(const std::string& name) const {
        // The result points into dump_, so it is good only until the next Run replaces the dump.
        return dump_.is_object() ? Testing::FindObjectIn(dump_["objects"], name) : nullptr;
    }
    std::string TextOf(const std::string& name) const {
        const json* node = Find(name);
        return node && node->contains("text") ? (*node)["text"].get<std::string>() : "<none>";
    }
    bool ActiveInHierarchy(const std::string& name) const {
        const json* node = Find(name);
        return node && (*node)["activeInHierarchy"].get<bool>();
    }
    std::string Output() const {
        std::ifstream in(dir_ / "out.txt");
        return {std::istreambuf_iterator<char>(in), {}};
    }

private:
    fs::path dir_;
    int levels_ = 0;

protected:
    json dump_;
};

// The popup's frame as every popup wears it: a backdrop over the whole screen, and the title's ribbon
// straddling the panel's top edge with the title inside it (no strip of panel shows between them).
void ExpectFramedOverADimmedScreen(const json& dump, const std::string& popupPath) {
    // The search goes by name, so only the part after the last slash is used: Canvas/WinPopup
    // gives WinPopup. Without a slash, npos + 1 is 0 and the whole string stays.
    const json* popup = Testing::FindObjectIn(dump["objects"], popupPath.substr(popupPath.rfind('/') + 1));
    ASSERT_NE(popup, nullptr) << popupPath;
    const auto rectOf = [&](const std::string& name) {
        // Looked up among this popup's children only, since a name like Title may occur elsewhere
        // in the scene too.
        const json* node = Testing::FindObjectIn((*popup)["children"], name);
        return node ? (*node)["rect"] : json();
    };
    const json backdrop = rectOf("Backdrop"), frame = rectOf("Frame"), ribbon = rectOf("Ribbon"),
               title = rectOf("Title");
    ASSERT_FALSE(backdrop.is_null() || frame.is_null() || ribbon.is_null() || title.is_null());
    EXPECT_LE(backdrop["x"].get<double>(), 0);
    EXPECT_LE(backdrop["y"].get<double>(), 0);
    EXPECT_GE(backdrop["x"].get<double>() + backdrop["width"].get<double>(), 1080);
    EXPECT_GE(backdrop["y"].get<double>() + backdrop["height"].get<double>(), 1920);
    // A ribbon 120 high on a frame at y = 400 must start at 340. The title's middle may be 15
    // units off the ribbon's, the frame's edge only 1.
    const double ribbonMiddle = ribbon["y"].get<double>() + ribbon["height"].get<double>() / 2;
    EXPECT_NEAR(ribbonMiddle, frame["y"].get<double>(), 1.0) << "the ribbon sits on the panel's top edge";
    EXPECT_GE(title["x"].get<double>(), ribbon["x"].get<double>());
    EXPECT_LE(title["x"].get<double>() + title["width"].get<double>(),
              ribbon["x"].get<double>() + ribbon["width"].get<double>());
    EXPECT_NEAR(title["y"].get<double>() + title["height"].get<double>() / 2, ribbonMiddle, 15);
}

// A list holding one goal. Tests ask for 100000 or more to keep a level from being won, and for 10
// to win it with one line.
const json kScoreGoal(int score) {
    return json::array({{{"$type", "Lumora.Game.Common.ReachScoreGoal"}, {"score", score}}});
}

TEST_F(GameSceneFlow, TouchesWhileAPopupIsOpenNeverReachTheBoard) {
    const json movesLevel = {{"id", 3}, {"limit", 20}, {"goals", kScoreGoal(100000)}};
    // Play starts with the tap at 0.3 s and lasts two seconds, so the out-of-time popup is up by
    // the drag at 4.0.
    const json timeLevel = {{"id", 3}, {"limitType", "Time"}, {"limit", 2}, {"goals", kScoreGoal(100000)}};
    const std::string swap = "the swap that makes a line";
    struct Case {
        const char* name;
        json level;
        std::string script;
        std::vector<std::string> popups;
        std::string limit;
    } cases[] = {
        // The goals popup takes the touch as its tap to start, and the board gets none of it.
        {"goals popup", movesLevel, Drag(0.5, Cell(2, 0), Cell(3, 0)), {}, "20"},
        {"settings popup",
         movesLevel,
         Tap(0.3, kAnywhere) + Tap(1.0, kPauseButton) + Drag(1.8, Cell(2, 0), Cell(3, 0)),
         {"Canvas/InGameSettingsPopup"},
         "20"},
        {"out-of-time popup",
         timeLevel,
         Tap(0.3, kAnywhere) + Drag(4.0, Cell(2, 0), Cell(3, 0)),
         {"Canvas/NoMovesOrTimePopup"},
         "00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Run(Level(c.level), c.script, 5), 0) << Output();
        EXPECT_EQ(OpenPopups(), c.popups);
        EXPECT_EQ(TextOf("LimitText"), c.limit) << "no move was made";
        EXPECT_EQ(TextOf("ScoreText"), "0") << swap << " scored nothing";
        if (!c.popups.empty()) ExpectFramedOverADimmedScreen(dump_, c.popups.front());
    }
}

TEST_F(GameSceneFlow, AMoveOnTheBoardCountsOnceTheGoalsPopupHasGone) {
    const std::string level = Level({{"id", 3}, {"limit", 20}, {"goals", kScoreGoal(100000)}});
    // The drag that the popups swallowed in the test above, now 0.7 s after the tap that starts
    // play. It spends one of the 20 moves, which shows that the swap itself is good.
    ASSERT_EQ(Run(level, Tap(0.3, kAnywhere) + Drag(1.0, Cell(2, 0), Cell(3, 0)), 4), 0) << Output();
    EXPECT_TRUE(OpenPopups().empty());
    EXPECT_EQ(TextOf("LimitText"), "19");
    EXPECT_NE(TextOf("ScoreText"), "0");
}

TEST_F(GameSceneFlow, PauseWithAPopupOpenClosesItInsteadOfOpeningTheSettings) {
    const std::string level = Level({{"id", 3}, {"goals", kScoreGoal(100000)}});
    // The first press opens the settings, the second closes them; during the goals popup a press closes it.
    ASSERT_EQ(Run(level, Tap(0.3, kAnywhere) + Tap(1.0, kPauseButton) + Tap(1.8, kPauseButton), 2.6), 0);
    EXPECT_TRUE(OpenPopups().empty());
    EXPECT_EQ(Find("SettingsButton")->at("path"), "Canvas/GameUICanvas/SettingsButton") << "back on the HUD";
    // No tap clears the goals popup here, so the press at 0.5 meets it and the one at 1.5 finds no
    // popup open.
    ASSERT_EQ(Run(level, Tap(0.5, kPauseButton) + Tap(1.5, kPauseButton), 2.2), 0);
    EXPECT_EQ(OpenPopups(), std::vector<std::string>{"Canvas/InGameSettingsPopup"})
        << "the goals popup closed, then the settings opened";
}

TEST_F(GameSceneFlow, ArmingABoosterClearsTheHintAndShowsItsPrompt) {
    Store({{"num_boosters_1", 2}});
    const std::string level = Level({{"id", 3}, {"goals", kScoreGoal(100000)}});
    // The hint shows 5 s after play starts; the bomb is armed at 7 s.
    const auto pieceSizes = [this] {
        std::vector<double> widths;
        // A std::function gives the lambda a name it can call itself by. It goes down into nodes
        // that are no tiles as well, because pieces can sit anywhere in the tree.
        const std::function<void(const json&)> walk = [&](const json& nodes) {
            for (const json& node : nodes) {
                if (node["tag"] == "Tile" && node["activeInHierarchy"].get<bool>() && node.contains("rect"))
                    widths.push_back(node["rect"]["width"].get<double>());
                walk(node["children"]);
            }
        };
        walk(dump_["objects"]);
        return widths;
    };
    // At rest means that all widths are within half a unit of the first; a pulsing piece breaks
    // that. No tiles at all is not rest, so an empty scene can't pass as settled.
    const auto allAtRest = [](const std::vector<double>& widths) {
        return !widths.empty() && std::all_of(widths.begin(), widths.end(),
                                              [&](double w) { return std::abs(w - widths.front()) < 0.5; });
    };
    // This run leaves the booster alone and still has the hint at 7.3 s, so its absence in the
    // second run is due to the tap.
    ASSERT_EQ(Run(level, Tap(0.3, kAnywhere), 7.3), 0);
    EXPECT_FALSE(allAtRest(pieceSizes())) << "the hint's pieces pulse";
    EXPECT_FALSE(ActiveInHierarchy("IngameBoosterPanel"));

    ASSERT_EQ(Run(level, Tap(0.3, kAnywhere) + Tap(7.0, kBombBooster), 7.8), 0) << Output();
    EXPECT_TRUE(allAtRest(pieceSizes())) << "arming took the hint away";
    EXPECT_TRUE(ActiveInHierarchy("IngameBoosterPanel"));
    EXPECT_EQ(TextOf("IngameBoosterText"), "Select a tile for the bomb:");
}

// A level offering every booster lines four buttons up beside the character on a small, a large and a
// tall screen: nothing covers anything else and everything stays on screen.
TEST_F(GameSceneFlow, FourBoosterButtonsLeaveTheCharacterClear) {
    const std::string level = Level(
        {{"id", 3},
         {"availableBoosters", {{"Lollipop", true}, {"Bomb", true}, {"Switch", true}, {"ColorBomb", true}}}});
    for (const char* size : {"540x960", "1080x1920", "720x1600"}) {
        SCOPED_TRACE(size);
        ASSERT_EQ(Run(level, "", 0.5, std::string("--size ") + size), 0) << Output();
        struct Box {
            std::string name;
            double x0, y0, x1, y1;
        };
        std::vector<Box> boxes;
        for (const char* name : {"LollipopBoosterButton", "BombBoosterButton", "SwitchBoosterButton",
                                 "ColorBombBoosterButton", "Krishna_Forest"}) {
            const json* node = Find(name);
            ASSERT_TRUE(node && (*node)["activeInHierarchy"].get<bool>()) << name;
            const json& r = (*node)["rect"];
            const double x = r["x"], y = r["y"], w = r["width"], h = r["height"];
            boxes.push_back({name, x, y, x + w, y + h});
            // The limits are 1080 x 1920 at each window size, so the rects are taken in reference
            // units and not in window pixels.
            EXPECT_TRUE(x >= 0 && x + w <= 1080 && y + h <= 1920) << name << " leaves the screen";
        }
        for (std::size_t a = 0; a < boxes.size(); ++a) {
            for (std::size_t b = a + 1; b < boxes.size(); ++b) {
                // Strict comparisons, so boxes that only touch don't count: one ending at x = 200
                // beside one starting there passes. With b starting at a + 1, the five boxes give
                // ten pairs, each tested once.
                const bool overlap = boxes[a].x0 < boxes[b].x1 && boxes[b].x0 < boxes[a].x1 &&
                                     boxes[a].y0 < boxes[b].y1 && boxes[b].y0 < boxes[a].y1;
                EXPECT_FALSE(overlap) << boxes[a].name << " covers " << boxes[b].name;
            }
        }
    }
}

TEST_F(GameSceneFlow, AWinKeepsTheBestStarsAndTheBestScore) {
    // One move wins: the goal is a score any line reaches.
    struct Case {
        const char* name;
        int stored3Stars;  // stars stored before, or -1 for none
        int storedScore;
        int score1;
        // Empty means that the key must stay unwritten, not hold a zero.
        std::optional<int> starsAfter;
        bool scoreReplaced;
    } cases[] = {
        {"fewer stars than stored", 3, 1, 10, 3, true},
        {"a lower score than stored", -1, 1000000, 10, 1, false},
        {"no star at all", -1, 0, 1000000, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetData();
        std::map<std::string, int> before{{"level_score_3", c.storedScore}};
        if (c.stored3Stars >= 0) before["level_stars_3"] = c.stored3Stars;
        Store(before);
        // Here score1 decides the star: 10 is reached by the one line and 1000000 is not. The two
        // higher marks are out of reach, so a run can't earn more than one star.
        const std::string level = Level({{"id", 3},
                                         {"limit", 1},
                                         {"goals", kScoreGoal(10)},
                                         {"score1", c.score1},
                                         {"score2", 2000000},
                                         {"score3", 3000000},
                                         {"awardSpecialCandies", false}});
        ASSERT_EQ(Run(level, Tap(0.3, kAnywhere) + Drag(1.0, Cell(2, 0), Cell(3, 0)), 8), 0) << Output();
        ASSERT_EQ(OpenPopups(), std::vector<std::string>{"Canvas/WinPopup"});
        EXPECT_EQ(Stored("level_stars_3"), c.starsAfter);
        const int score = std::stoi(TextOf("ScoreText").empty() ? "0" : TextOf("ScoreText"));
        EXPECT_GT(score, 0);
        // The points depend on the pieces that fall in, so the expected value is read from the
        // screen. A stored score of 1 or 0 gives way to it, and 1000000 stays.
        EXPECT_EQ(Stored("level_score_3"), c.scoreReplaced ? std::optional<int>(score) : c.storedScore);
    }
}

// A time level of two seconds: out of time again and again while the player pays to go on.
TEST_F(GameSceneFlow, ContinuingTakesTheExactPriceAndTheLosePopupOneLife) {
    const json timeLevel = {{"id", 3}, {"limitType", "Time"}, {"limit", 2}, {"goals", kScoreGoal(1000000)}};
    struct Case {
        const char* name;
        int coins;
        bool continues;
    } cases[] = {{"exactly the price", 60, true}, {"one coin less", 59, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetData();
        Store({{"num_coins", c.coins}, {"num_lives", 5}});
        // The two seconds have run out by 4.0, so the second tap lands on the popup's button. 60
        // coins buy the continue and leave 0; 59 buy nothing and the popup stays.
        ASSERT_EQ(Run(Level(timeLevel), Tap(0.3, kAnywhere) + Tap(4.0, kNoMovesPlayButton), 5), 0)
            << Output();
        EXPECT_EQ(Stored("num_coins"), c.continues ? 0 : c.coins);
        EXPECT_EQ(OpenPopups().empty(), c.continues);
        // Paid coins burst from the button and fly on over the popup as it closes.
        const json* burst = Find("CoinParticles");
        ASSERT_NE(burst, nullptr);
        EXPECT_EQ((*burst)["path"] == "Canvas/CoinParticles", c.continues) << (*burst)["path"];
    }

    // Two paid continues, then giving up: one life, and quitting on the lose popup costs no second one.
    ResetData();
    Store({{"num_coins", 120}, {"num_lives", 5}});
    // The bought time must run out before the next tap, hence the gaps of 16.5 and 17 s. 120 coins
    // cover both continues at 60 each, and the last tap gives up: 5 lives become 4.
    const std::string script = Tap(0.3, kAnywhere) + Tap(4.0, kNoMovesPlayButton) +
                               Tap(20.5, kNoMovesPlayButton) + Tap(37.5, kNoMovesExitButton);
    ASSERT_EQ(Run(Level(timeLevel), script, 39), 0) << Output();
    EXPECT_EQ(Stored("num_coins"), 0);
    EXPECT_EQ(OpenPopups(), std::vector<std::string>{"Canvas/LosePopup"});
    EXPECT_EQ(Stored("num_lives"), 4);
}

TEST_F(GameSceneFlow, ABrokenLevelOnTheCommandLineIsRefused) {
    const fs::path broken =
        fs::temp_directory_path() / ("lumora-broken-" + std::to_string(::getpid()) + ".json");
    std::ofstream(broken) << "{\"width\": 9, \"tiles\": [";
    for (const std::string& level :
         {broken.string(), std::string("999"), std::string("0"), std::string("x.txt")}) {
        SCOPED_TRACE(level);
        // Exit code 2 is asked for exactly, so a program that crashes (-1) or plays on regardless
        // (0) fails here.
        EXPECT_EQ(Run(level, "", 0.2), 2) << Output();
        EXPECT_NE(Output().find("level"), std::string::npos);
    }
    // This file lies outside dir_, so TearDown would leave it behind.
    fs::remove(broken);
}

}  // namespace
}  // namespace Lumora::Tests
