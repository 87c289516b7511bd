/*
 * Runs the built lumora program as a child process through the shell and judges it from outside,
 * by its exit code, its output and the files it leaves. A typical test records a run to a replay
 * file, plays that file back on a different data folder and compares the scene dumps of both. Tap
 * positions are not fixed numbers: a first run dumps the gallery's layout, and the input script is
 * built from it. Everything lives in one temporary folder per test, in which each run overwrites
 * the output of the run before.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/store/DataFolder.h"
#include "platform/store/SqliteStore.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Follows Linux's link to the running test binary and expects the program in the same folder, so
// the working directory does not matter. If the link can't be read, the result is just the
// relative path "lumora", which SetUp then checks for existence.
fs::path ProgramPath() {
    std::error_code error;
    return fs::read_symlink("/proc/self/exe", error).parent_path() / "lumora";
}

// Reads in binary so that dumps and replays are compared byte for byte. A file that can't be
// opened gives an empty string, not an error.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Searches depth first, testing a node before its children. The result points into the json passed
// in, so that document must outlive it. Each node needs both keys, since operator[] on a const
// json can't add a missing one.
const json* FindByPath(const json& nodes, const std::string& path) {
    for (const json& node : nodes) {
        if (node["path"] == path) return &node;
        if (const json* found = FindByPath(node["children"], path)) return found;
    }
    return nullptr;
}

class ProgramReplay : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time apart. The folder is
        // removed first because ids are reused and an earlier process may have left one behind.
        dir = fs::temp_directory_path() / ("lumora-replay-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        ASSERT_TRUE(fs::exists(ProgramPath())) << "build the lumora program beside the tests";
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs lumora headless on the data folder `data` (under the test's folder); stdout and stderr go
    // to out.txt. The exit code, or -1 when the program died of a signal.
    int Run(const std::string& arguments, const std::string& data = "data") {
        // The core limit keeps the deliberate crashes from leaving core files, and the SDL drivers
        // let the program run without a display or sound device. `arguments` goes into the shell
        // line as it is, so callers must quote the paths in it.
        const std::string command =
            "ulimit -c 0; SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + ProgramPath().string() +
            "' --headless --setting ads/banner=false --data-dir '" + (dir / data).string() + "' " +
            arguments + " > '" + (dir / "out.txt").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Quoted for the shell, so it belongs in Run's arguments; code that opens the file itself uses
    // `dir / name`.
    std::string Path(const std::string& name) const { return "'" + (dir / name).string() + "'"; }
    std::string Output() const { return Read(dir / "out.txt"); }

    // A script that taps the gallery's button twice and types into its text field.
    void WriteGalleryScript() {
        ASSERT_EQ(Run("--scene DevGallery --frames 2 --dump-scene " + Path("layout.json")), 0) << Output();
        const json layout = json::parse(Read(dir / "layout.json"));
        auto centre = [&](const std::string& path) {
            const json* node = FindByPath(layout["objects"], path);
            // An ASSERT can't be used in a lambda that returns a value, so a missing node is
            // reported here and a dummy position returned.
            EXPECT_NE(node, nullptr) << path;
            if (!node) return std::string("0 0");
            const json& r = (*node)["rect"];
            // The rect holds a corner and a size: x 100 with width 80 gives a centre of 140.
            return std::to_string(r["x"].get<double>() + r["width"].get<double>() / 2) + " " +
                   std::to_string(r["y"].get<double>() + r["height"].get<double>() / 2);
        };
        const std::string button = centre("Canvas/Viewport/Content/ClickButton");
        const std::string field = centre("Canvas/Viewport/Content/InputField");
        // Each line is a time in seconds and an event. The last one comes at 0.9 seconds, so a run
        // that needs the typed text has to last longer. The temporary stream closes at the end of
        // the statement, which puts the script on disk before the next Run.
        std::ofstream(dir / "taps.txt") << "0.2 down " << button << "\n0.3 up " << button << "\n"
                                        << "0.5 down " << button << "\n0.55 up " << button << "\n"
                                        << "0.7 down " << field << "\n0.75 up " << field << "\n"
                                        << "0.9 text \"Ann \\\"#1\\\"\"\n";
    }

    fs::path dir;
};

TEST_F(ProgramReplay, ARecordedRunAndItsPlaybacksEndInTheSameSceneDump) {
    WriteGalleryScript();
    {
        // The player has progress already: the replay must carry it, since playback never reads the
        // player's store.
        auto store = Lumora::Platform::SqliteStore::Open(Lumora::Platform::DataFolder::StoreFilePath(
            Lumora::Platform::DataFolder::Resolve((dir / "data").string())));
        // This block ends before Run, so the test's own handle on the store is gone when the
        // program opens the same folder.
        store->SetInt("coins", 250);
        store->SetString("player_name", "Ann \"the\" tester");
    }
    ASSERT_EQ(Run("--scene DevGallery --seed 11 --seconds 1.5 --input-script " + Path("taps.txt") +
                  " --record " + Path("run.replay") + " --dump-scene " + Path("recorded.json")),
              0)
        << Output();
    const std::string recorded = Read(dir / "recorded.json");
    EXPECT_NE(recorded.find("Clicked 2 times"), std::string::npos);
    // The dump is JSON, so the quotes that were typed appear escaped in it. The # must survive
    // too, although outside quotes it starts a comment in a script.
    EXPECT_NE(recorded.find("Ann \\\"#1\\\""), std::string::npos);
    const std::string replay = Read(dir / "run.replay");
    EXPECT_NE(replay.find("int \"coins\" 250"), std::string::npos) << replay;
    EXPECT_NE(replay.find("string \"player_name\" \"Ann \\\"the\\\" tester\""), std::string::npos) << replay;

    // Both folders are new and hold no coins or name, so an equal dump can't come from stored
    // progress. Two playbacks also show that the first one leaves the replay usable.
    for (const char* data : {"fresh1", "fresh2"}) {
        ASSERT_EQ(Run("--replay " + Path("run.replay") + " --dump-scene " + Path(std::string(data) + ".json"),
                      data),
                  0)
            << Output();
        EXPECT_EQ(Read(dir / (std::string(data) + ".json")), recorded) << "playback in " << data;
        EXPECT_FALSE(fs::exists(dir / data / "store.sqlite3")) << "a playback wrote the player's store";
    }
}

// The level scene's --level is part of what a run started from: without it in the file, a playback
// would lay out the stored next level instead.
TEST_F(ProgramReplay, ALevelSceneRunRecordsItsLevelAndPlaysItBack) {
    ASSERT_EQ(Run("--scene GameScene --level 3 --seed 5 --frames 90 --record " + Path("level.replay") +
                  " --dump-scene " + Path("recorded.json")),
              0)
        << Output();
    EXPECT_NE(Read(dir / "level.replay").find("field level \"3\""), std::string::npos);
    ASSERT_EQ(Run("--replay " + Path("level.replay") + " --dump-scene " + Path("played.json"), "fresh"), 0)
        << Output();
    EXPECT_EQ(Read(dir / "played.json"), Read(dir / "recorded.json"));
    // Equal dumps alone would also pass if both runs had laid out the same wrong level.
    EXPECT_NE(Read(dir / "played.json").find("Level 3"), std::string::npos);
}

TEST_F(ProgramReplay, MalformedReplaysAndClashingOptionsAreRefused) {
    ASSERT_EQ(Run("--scene DevGallery --frames 3 --record " + Path("good.replay")), 0) << Output();
    const std::string good = Read(dir / "good.replay");
    struct Case {
        std::string name;
        std::string text;
        std::string message;
    };
    // The garbled case keeps the real header of a good recording, so the refusal comes from its
    // event line. The binary case gives its length, 16 bytes for the first line and 3 after it,
    // because a plain literal would end at the NUL.
    const std::vector<Case> cases = {
        {"empty", "", "not a replay file"},
        {"script", "0.5 down 190 440\n", "line 1: not a replay file"},
        {"garbled", good.substr(0, good.find("events")) + "events\n0.1 down 1 two\nend 3\n", "expected X Y"},
        {"binary", std::string("lumora-replay 1\n\0\xff\xfe", 19), "line 2"},
    };
    for (const Case& c : cases) {
        std::ofstream(dir / c.name, std::ios::binary) << c.text;
        EXPECT_EQ(Run("--replay " + Path(c.name)), 2) << c.name;
        EXPECT_NE(Output().find(c.message), std::string::npos) << c.name << ": " << Output();
    }
    EXPECT_EQ(Run("--replay " + Path("missing.replay")), 2);
    // The seed is part of the replay's header, so giving another one contradicts the file.
    EXPECT_EQ(Run("--replay " + Path("good.replay") + " --seed 3"), 2);
    EXPECT_EQ(Run("--replay " + Path("good.replay") + " --record " + Path("again.replay")), 2);
    // Exit code 1 is for a recording that can't be created, as against 2 for refused replays and
    // options.
    EXPECT_EQ(Run("--scene DevGallery --frames 1 --record " + Path("no/such/folder/x.replay")), 1);
}

// A crash or a full disk can cut the replay inside a line: it plays up to its last whole line and says
// so, where a damaged file is refused.
TEST_F(ProgramReplay, AReplayCutInsideALinePlaysUpToItsLastWholeLine) {
    WriteGalleryScript();
    ASSERT_EQ(Run("--scene DevGallery --seed 4 --seconds 1.2 --input-script " + Path("taps.txt") +
                  " --record " + Path("run.replay")),
              0)
        << Output();
    const std::string whole = Read(dir / "run.replay");
    // Two characters before "end " is the last character of the line above, as the one between is
    // its newline. Searching back from there finds the newline before the last event, and one
    // further is where that event starts. Keeping four characters of it then cuts inside the line.
    const std::size_t lastEvent = whole.rfind('\n', whole.rfind("end ") - 2) + 1;
    std::ofstream(dir / "cut.replay", std::ios::binary) << whole.substr(0, lastEvent + 4);
    EXPECT_EQ(Run("--replay " + Path("cut.replay") + " --dump-scene " + Path("cut.json")), 0) << Output();
    EXPECT_NE(Output().find("was cut off inside line"), std::string::npos) << Output();
    EXPECT_NE(Read(dir / "cut.json").find("Clicked 2 times"), std::string::npos);
}

// A data folder that cannot be made keeps nothing the run does: the run says so and fails.
TEST_F(ProgramReplay, ARunWhoseDataFolderCannotBeMadeFails) {
    // A plain file stands where the data folder's parent should be, so creating the folder has to
    // fail.
    std::ofstream(dir / "plain-file") << "not a folder";
    EXPECT_EQ(Run("--scene DevGallery --frames 2", "plain-file/data"), 6) << Output();
    EXPECT_NE(Output().find("progress was not saved"), std::string::npos) << Output();
}

// A crash of each kind, in a run recorded on request and in one recorded only to the rolling file.
TEST_F(ProgramReplay, ACrashReportNamesAReplayThatPlaysBack) {
    WriteGalleryScript();
    struct Case {
        const char* kind;
        const char* cause;
        bool recordOnRequest;
    };
    for (const Case& c : {Case{"segv", "signal SIGSEGV", false}, Case{"abort", "signal SIGABRT", true},
                          Case{"exception", "uncaught exception: a crash on purpose", false}}) {
        SCOPED_TRACE(c.kind);
        // A folder for each kind of crash lets the test expect exactly one report in it. The
        // program's own out.txt lies one level higher and isn't counted.
        const std::string data = std::string("crash-") + c.kind;
        const fs::path requested = dir / (data + ".replay");
        std::string arguments = "--scene DevGallery --seed 5 --input-script " + Path("taps.txt") +
                                " --crash-after-frames 40 --crash-with " + c.kind;
        if (c.recordOnRequest) arguments += " --record '" + requested.string() + "'";
        EXPECT_NE(Run(arguments, data), 0);

        std::vector<fs::path> reports;
        for (const auto& entry : fs::directory_iterator(dir / data)) {
            if (entry.path().extension() == ".txt") reports.push_back(entry.path());
        }
        ASSERT_EQ(reports.size(), 1u) << Output();
        const std::string report = Read(reports[0]);
        EXPECT_NE(report.find(std::string("cause: ") + c.cause), std::string::npos) << report;
        EXPECT_NE(report.find("backtrace:"), std::string::npos) << report;
        // A rolling replay is moved beside the report, out of the next run's way.
        const fs::path replay =
            c.recordOnRequest ? requested : fs::path(reports[0]).replace_extension(".replay");
        EXPECT_NE(report.find("replay: " + replay.string() + " (recorded)"), std::string::npos) << report;
        // Left in place, the rolling file would look like the last session of the next run on this
        // folder.
        EXPECT_FALSE(fs::exists(dir / data / "last-session.replay"));
        EXPECT_NE(Output().find("report: " + reports[0].string() + "; replay: " + replay.string()),
                  std::string::npos)
            << Output();

        const std::string text = Read(replay);
        // The end line shows that the replay was finished during the crash and not merely cut off
        // by it.
        EXPECT_NE(text.find("\nend "), std::string::npos) << text;
        EXPECT_NE(text.find(" down "), std::string::npos) << "the taps before the crash are in the replay";
        // The crash options aren't repeated here, and the playback must end normally: the replay
        // carries the input, not the crash.
        EXPECT_EQ(Run("--replay '" + replay.string() + "'", data + "-playback"), 0) << Output();
    }
}

}  // namespace
