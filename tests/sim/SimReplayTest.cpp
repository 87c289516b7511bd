/*
 * Records runs of lumora-sim with --record, plays them back with --replay and compares the two. A
 * replay carries the options as fields, the stored values and the touches with their times, closed
 * by a line with the frame count. Playback makes the touches anew from the fields and checks them
 * against the recorded ones, so an edited replay shows up as a divergence. The tests edit, cut or
 * misplace such files and expect exit code 2 for a replay that is refused, 5 for one that diverges
 * and 1 for output that cannot be written.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/sim/SimProgram.h"

namespace {

namespace fs = std::filesystem;
using Lumora::Tests::ReadWholeFile;
using Lumora::Tests::RunSimProgram;
using Lumora::Tests::SimFixture;
using Lumora::Tests::SimRun;

// A level from the resources folder, unlike SimFixture, which takes its files from the test
// fixtures. Changing such a level can change what the tests here play.
fs::path Level(const std::string& number) {
    return fs::path(LUMORA_SOURCE_DIR) / "resources/Levels" / (number + ".json");
}

// Works on its own copy of `args`, so a table's arguments can be extended for one run and used
// again unchanged.
std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// Every file under `folder` with its bytes.
std::map<std::string, std::string> FolderContents(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // Folders themselves are skipped, so a comparison of two results does not notice an empty
        // folder that was added or removed.
        if (entry.is_regular_file()) files[entry.path().string()] = ReadWholeFile(entry.path());
    }
    return files;
}

// Changes the first occurrence only. A text that is not found fails the test and comes back
// unchanged; without that check a changed replay format would let a case run on an undamaged file.
// EXPECT is used because ASSERT cannot stand in a function that returns a value.
std::string Replaced(std::string text, const std::string& what, const std::string& with) {
    const std::size_t at = text.find(what);
    EXPECT_NE(at, std::string::npos) << "'" << what << "' is not in the replay";
    if (at != std::string::npos) text.replace(at, what.size(), with);
    return text;
}

// Gives each test an empty folder of its own and removes it afterwards. The process id and the
// test's name are both part of the folder name, so neither parallel processes nor two tests of one
// process meet in it.
class SimReplay : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(Lumora::Tests::SimProgram())) << "build the lumora-sim target";
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        dir = fs::temp_directory_path() / ("lumora-sim-replay-" + std::to_string(::getpid()) + "-" + test);
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string PathOf(const std::string& name) const { return (dir / name).string(); }
    // The stream is closed when the statement ends, so a program started next sees the whole text.
    // An existing file is replaced.
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(dir / name, std::ios::binary) << text;
    }

    fs::path dir;
};

// The arguments of a plain run; the test adds the recording options itself.
struct RoundTrip {
    const char* name;
    std::vector<std::string> args;
};

TEST_F(SimReplay, ARecordedRunPlaysBackToTheSameBoardAndSceneDump) {
    const std::vector<RoundTrip> cases = {
        {"a move, a bomb, a switch and an idle wait",
         {"--level", SimFixture("boosters.json").string(), "--stock", "Bomb=1", "--stock", "Switch=1",
          "--moves", "1,0>1,1", "--booster", "Bomb@2,2", "--switch", "1,1>1,2", "--idle", "6", "--format",
          "json"}},
        {"a refused lollipop, then a colour bomb",
         {"--level", SimFixture("boosters.json").string(), "--stock", "ColorBomb=1", "--booster",
          "Lollipop@1,1", "--booster", "ColorBomb@3,3", "--idle", "0.5", "--format", "json"}},
        {"a time level whose clock runs out",
         {"--level", Level("10").string(), "--seed", "3", "--moves", "0,0>0,1 4,2>5,2", "--idle", "100"}},
        {"a win printed after its first pass",
         {"--level", SimFixture("one_move_win.json").string(), "--moves", "2,0>3,0", "--stop-after", "pass"}},
        // The bot arms boosters and the switch and continues twice, on a clock the run sets itself.
        {"six levels of autoplay", {"--autoplay", "6", "--seed", "5", "--format", "json"}},
    };
    // Three runs per case: plain, recorded and played back. The plain one shows that recording
    // does not alter the output, the recorded one is the measure for the playback.
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.name);
        const SimRun plain = RunSimProgram(c.args);
        ASSERT_EQ(plain.exitCode, 0) << plain.err;

        const SimRun recorded = RunSimProgram(
            With(c.args, {"--record", PathOf("run.replay"), "--dump-scene", PathOf("recorded.json")}));
        EXPECT_EQ(recorded.exitCode, 0) << recorded.err;
        EXPECT_EQ(recorded.out, plain.out) << "recording changes nothing in the run";
        const std::string replay = ReadWholeFile(dir / "run.replay");
        // The first line after "events" must start with a time below one second. This keeps the
        // comparison from passing on a recording without touches.
        EXPECT_NE(replay.find("\nevents\n0."), std::string::npos) << "the touches are recorded:\n" << replay;

        // Level, seed and moves are not repeated here: playback has to take them from the replay.
        const SimRun played =
            RunSimProgram({"--replay", PathOf("run.replay"), "--dump-scene", PathOf("played.json")});
        EXPECT_EQ(played.exitCode, 0) << played.err;
        EXPECT_EQ(played.err, "");
        EXPECT_EQ(played.out, recorded.out);
        const std::string dump = ReadWholeFile(dir / "recorded.json");
        // Guards against two dumps that agree only because both are empty or missing, as
        // ReadWholeFile gives an empty string for either.
        EXPECT_NE(dump.find("\"objects\""), std::string::npos);
        EXPECT_EQ(ReadWholeFile(dir / "played.json"), dump) << "the scene dumps differ";
    }
}

TEST_F(SimReplay, PlaysOnTheRecordedStoreWithoutTouchingAnyDataFolder) {
    const std::string data = PathOf("data");
    const std::string level = SimFixture("boosters.json").string();
    // The bomb comes from the store, not from the command line.
    ASSERT_EQ(RunSimProgram({"--level", level, "--stock", "Bomb=2", "--data-dir", data}).exitCode, 0);
    // No --stock this time: the bomb can come only from the data folder filled by the run before.
    const SimRun recorded = RunSimProgram({"--level", level, "--booster", "Bomb@2,2", "--format", "json",
                                           "--data-dir", data, "--record", PathOf("run.replay")});
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    EXPECT_NE(recorded.out.find("\"outcome\":\"used\""), std::string::npos) << recorded.out;
    // The replay holds the count the run started with, 2, although the run then uses a bomb.
    EXPECT_NE(ReadWholeFile(dir / "run.replay").find("int \"num_boosters_1\" 2\n"), std::string::npos);

    // Taken after the recording, which may itself write to the folder, so that any difference
    // found later comes from the playback.
    const std::map<std::string, std::string> before = FolderContents(data);
    // Where the player's own folder would be.
    const std::string environment = "HOME='" + PathOf("home") + "' XDG_DATA_HOME='" + PathOf("xdg") + "'";
    const SimRun played = RunSimProgram({"--replay", PathOf("run.replay")}, environment);
    EXPECT_EQ(played.exitCode, 0) << played.err;
    EXPECT_EQ(played.out, recorded.out);
    EXPECT_EQ(FolderContents(data), before);
    EXPECT_FALSE(fs::exists(dir / "home"));
    EXPECT_FALSE(fs::exists(dir / "xdg"));
}

// A replay text and how the program must answer it. `message` is a piece of the error output.
struct BadReplay {
    const char* name;
    // The replay's text; empty: the file is missing.
    std::string text;
    int exitCode;
    std::string message;
};

TEST_F(SimReplay, RefusesDamagedForeignAndDivergingReplaysWithAClearError) {
    const std::vector<std::string> args = {
        "--level", SimFixture("boosters.json").string(), "--moves", "1,0>1,1", "--idle", "1"};
    ASSERT_EQ(RunSimProgram(With(args, {"--record", PathOf("good.replay")})).exitCode, 0);
    const std::string good = ReadWholeFile(dir / "good.replay");
    // The closing line, from its last "end " to the end of the file. Cases put a line in front of
    // it or replace it to change the frame count.
    const std::string end = good.substr(good.rfind("end "));
    // The cut-off header keeps 14 characters from "field level" on: 11 for these words, then a
    // space, the opening quote and one character of the path. The touch case edits the recording
    // to 325, so the message names 325 as recorded and 324 as played.
    const std::vector<BadReplay> cases = {
        {"a missing file", "", 2, "cannot read the file"},
        {"a level file", ReadWholeFile(SimFixture("boosters.json")), 2, "line 1: not a replay file"},
        {"another format version", Replaced(good, "lumora-replay 1\n", "lumora-replay 9\n"), 2,
         "replay format version 9 is not supported"},
        {"a malformed event", Replaced(good, end, "2.5 jump 3 4\n" + end), 2, "unknown event 'jump'"},
        {"a cut-off header", good.substr(0, good.find("field level") + 14), 2, "no closing quote"},
        {"a replay of the game", Replaced(good, "program \"lumora-sim 0.1.0\"", "program \"lumora 0.1.0\""),
         2, "a replay of lumora 0.1.0, not of lumora-sim"},
        {"other frames", Replaced(good, "frame-time 0.016666666666666666", "frame-time 0.02"), 2,
         "runs frames of 1/60 s"},
        {"a field naming a data folder",
         Replaced(good, "field idle", "field data-dir \"somewhere\"\nfield idle"), 2,
         "field 'data-dir': a replay does not carry --data-dir"},
        {"a field the simulator has no option for", Replaced(good, "field idle \"1\"", "field frames \"1\""),
         2, "unknown argument '--frames'"},
        {"a checksum of a file the run does not read",
         Replaced(good, "field idle", "field config-checksum \"fnv1a64:0\"\nfield idle"), 2,
         "field 'config-checksum' names no file the run reads"},
        {"a field with a refused value", Replaced(good, "field idle \"1\"", "field idle \"-1\""), 2,
         "--idle needs seconds"},
        {"a touch that was never made", Replaced(good, "down 324 528", "down 325 528"), 5,
         "diverges from the recording at frame 0 (0.000000 s): recorded '0.000000 down 325 528', played "
         "'0.000000 down 324 528'"},
        {"a longer wait than the recording's", Replaced(good, "field idle \"1\"", "field idle \"2\""), 5,
         "diverges from the recording at frame"},
        {"more frames than the run", Replaced(good, end, "end 99999\n"), 5,
         "the recording lasted 99999 frames"},
    };
    for (const BadReplay& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed first, so the case with empty text finds no file rather than the one left by the
        // case before.
        fs::remove(dir / "bad.replay");
        if (!c.text.empty()) Write("bad.replay", c.text);
        const SimRun run = RunSimProgram({"--replay", PathOf("bad.replay")});
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_NE(run.err.find("lumora-sim: " + PathOf("bad.replay") + ": "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // A diverging playback still shows where it ended.
        EXPECT_EQ(run.out.empty(), c.exitCode != 5);
    }

    // Options that the replay already fixes cannot be given beside it, even with the same value as
    // the recording.
    const SimRun mixed = RunSimProgram({"--replay", PathOf("good.replay"), "--moves", "1,0>1,1"});
    EXPECT_EQ(mixed.exitCode, 2);
    EXPECT_NE(mixed.err.find("drop --moves"), std::string::npos) << mixed.err;
}

// A crash or a full disk can cut the replay inside a line: it plays, its touches checked up to the
// last whole line, and the run says where it was cut.
TEST_F(SimReplay, AReplayCutInsideALinePlaysUpToItsLastWholeLine) {
    const std::vector<std::string> args = {
        "--level", SimFixture("boosters.json").string(), "--moves", "1,0>1,1", "--idle", "1"};
    const SimRun recorded = RunSimProgram(With(args, {"--record", PathOf("good.replay")}));
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    const std::string good = ReadWholeFile(dir / "good.replay");
    // The search starts two characters before "end ", which steps over the newline that closes the
    // last event, and finds the newline before that event; one further is the event's start. With
    // "A\n0.5 up 3 4\nend 9\n", "end " is at 13, the search from 11 finds 1 and the event starts
    // at 2. Keeping five more characters leaves "0.5 u".
    const std::size_t lastEvent = good.rfind('\n', good.rfind("end ") - 2) + 1;
    Write("cut.replay", good.substr(0, lastEvent + 5));
    const SimRun played = RunSimProgram({"--replay", PathOf("cut.replay")});
    // Neither the broken line nor the missing end line makes the run fail; the notice in the error
    // output is the only sign.
    EXPECT_EQ(played.exitCode, 0) << played.err;
    EXPECT_NE(played.err.find("was cut off inside line"), std::string::npos) << played.err;
    EXPECT_EQ(played.out, recorded.out);
}

TEST_F(SimReplay, RefusesToPlayOnALevelFileThatChangedSinceTheRecording) {
    const std::string level = ReadWholeFile(SimFixture("boosters.json"));
    Write("level.json", level);
    ASSERT_EQ(RunSimProgram(
                  {"--level", PathOf("level.json"), "--moves", "1,0>1,1", "--record", PathOf("run.replay")})
                  .exitCode,
              0);
    // The extra newline changes nothing in the level's JSON, so this shows that the file's bytes
    // are compared and not its meaning.
    Write("level.json", level + "\n");
    const SimRun changed = RunSimProgram({"--replay", PathOf("run.replay")});
    EXPECT_EQ(changed.exitCode, 2);
    EXPECT_NE(
        changed.err.find("the file " + PathOf("level.json") + " has changed since the replay was recorded"),
        std::string::npos)
        << changed.err;
    // With the old bytes back the replay plays again, though the file has been written anew since:
    // its contents decide, not its time.
    Write("level.json", level);
    EXPECT_EQ(RunSimProgram({"--replay", PathOf("run.replay")}).exitCode, 0);
}

TEST_F(SimReplay, AFileThatCannotBeWrittenEndsTheRunWithStatusOne) {
    const std::string level = SimFixture("boosters.json").string();
    // The parent folders do not exist, so the file cannot be created by opening it.
    const std::string nowhere = PathOf("no/such/folder/file");
    for (const char* option : {"--record", "--dump-scene"}) {
        SCOPED_TRACE(option);
        const SimRun run = RunSimProgram({"--level", level, "--idle", "1", option, nowhere});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find(nowhere), std::string::npos) << run.err;
    }
}

TEST_F(SimReplay, ARecordingNeverOverwritesTheLevelItPlays) {
    const std::string level = ReadWholeFile(SimFixture("boosters.json"));
    Write("level.json", level);
    // The extra "." spells the path differently from the one given to --level, so comparing the
    // two strings would not reveal that they are the same file.
    const SimRun run = RunSimProgram(
        {"--level", PathOf("level.json"), "--idle", "1", "--record", (dir / "." / "level.json").string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("it is the level file the run reads"), std::string::npos) << run.err;
    // The refusal must come before the file is opened for writing, as opening it could already
    // have emptied it.
    EXPECT_EQ(ReadWholeFile(dir / "level.json"), level);
}

}  // namespace
