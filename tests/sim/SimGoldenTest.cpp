/*
 * Runs lumora-sim as a separate process and holds its standard output, standard error and exit
 * code to what is expected. The table tests build argument lists around fixture files and compare
 * the results: boards and played moves byte for byte with golden files, refused input by exit code
 * and a piece of the message. Two further tests check that a seed fixes the board, and that a win
 * leaves its stars, score and next level in the data folder's store. The golden test also writes
 * the fixture folder when asked to update it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/store/DataFolder.h"
#include "platform/store/SqliteStore.h"
#include "tests/sim/SimProgram.h"

namespace {

namespace fs = std::filesystem;
using Lumora::Tests::SimRun;

fs::path SimProgram() {
    return Lumora::Tests::SimProgram();
}

fs::path Fixture(const std::string& name) {
    return Lumora::Tests::SimFixture(name);
}

std::string ReadFile(const fs::path& path) {
    return Lumora::Tests::ReadWholeFile(path);
}

SimRun RunSim(const std::vector<std::string>& args) {
    return Lumora::Tests::RunSimProgram(args);
}

// Checks before each test that the program has been built. A fatal failure in SetUp keeps the test
// body from running, so a missing build gives one clear message instead of a row of failed
// comparisons.
class Sim : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(SimProgram())) << "build the lumora-sim target: " << SimProgram();
    }
};

// One run and the output it must give. `level` and `golden` are file names in the fixture folder;
// `options` go after the --level argument, in the order given.
struct GoldenCase {
    std::string level;
    std::vector<std::string> options;
    std::string golden;
};

// LUMORA_UPDATE_GOLDENS=1 rewrites the golden files from the current output.
TEST_F(Sim, PrintsTheSetUpBoardExactlyAsTheGoldenFiles) {
    const std::vector<GoldenCase> cases = {
        {"every_piece.json", {}, "every_piece.txt"},
        {"random_fill.json", {"--seed", "7"}, "random_fill.seed7.txt"},
        {"random_fill.json", {"--seed", "7", "--format", "json"}, "random_fill.seed7.json.out"},
        {"designed_matches.json", {"--format", "json"}, "designed_matches.json.out"},
        // A match, two refused swaps (no move spent) and a drag that reaches no neighbour.
        {"random_fill.json",
         {"--seed", "7", "--moves", "1,0>1,1 2,0>2,1 0,0>0,1 0,0>2,0", "--format", "json"},
         "random_fill.seed7.moves.json.out"},
        // Won on the first move; the two moves left become special candies that explode.
        {"one_move_win.json", {"--moves", "2,0>3,0", "--format", "json"}, "one_move_win.json.out"},
        {"one_move_win.json", {"--moves", "2,0>3,0", "--stop-after", "pass"}, "one_move_win.pass.txt"},
        {"one_move_short.json", {"--moves", "2,0>3,0"}, "one_move_short.txt"},
        // The bomb takes the 3 x 3 square, counted towards no goal; one bomb was owned, none is left.
        {"boosters.json",
         {"--stock", "Bomb=1", "--booster", "Bomb@2,2", "--format", "json"},
         "boosters.bomb.json.out"},
        // Without stock the button opens the shop: nothing on the board changes.
        {"boosters.json",
         {"--stock", "Lollipop=0", "--booster", "Lollipop@1,1", "--format", "json"},
         "boosters.refused.json.out"},
        // Two pieces exchanged without a match and without spending a move.
        {"boosters.json",
         {"--stock", "Switch=1", "--switch", "1,1>1,2", "--format", "json"},
         "boosters.switch.json.out"},
        // The idle hint after five quiet seconds; then a board without a swap is made anew.
        {"boosters.json", {"--idle", "6", "--format", "json"}, "boosters.idle.json.out"},
        {"no_swap.json", {"--idle", "8", "--format", "json"}, "no_swap.idle.json.out"},
    };
    // Only the presence of the variable counts: set to 0 or to nothing, it still rewrites the
    // files.
    const bool update = std::getenv("LUMORA_UPDATE_GOLDENS") != nullptr;
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.golden);
        std::vector<std::string> args = {"--level", Fixture(c.level).string()};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const SimRun run = RunSim(args);
        // These checks do not end the test, so one pass shows every case that differs, each named
        // by its golden file.
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
        // The temporary stream is closed at the end of this statement, so the comparison below
        // reads back the complete new file. An updating run therefore passes that comparison
        // unless the write failed. The file is written even when the exit code or the error output
        // was wrong, so look at the other results before keeping it.
        if (update) std::ofstream(Fixture(c.golden), std::ios::binary) << run.out;
        EXPECT_EQ(run.out, ReadFile(Fixture(c.golden)));
    }
}

TEST_F(Sim, TheSameSeedGivesTheSameBoardAndAnotherSeedAnother) {
    const std::vector<std::string> seven = {"--level", Fixture("random_fill.json").string(), "--seed", "7"};
    const std::vector<std::string> eight = {"--level", Fixture("random_fill.json").string(), "--seed", "8"};
    // Two separate processes, so nothing kept in memory can make the outputs agree.
    EXPECT_EQ(RunSim(seven).out, RunSim(seven).out);
    EXPECT_NE(RunSim(seven).out, RunSim(eight).out);

    // With drags played, the whole run has to repeat, not just the board it starts from.
    std::vector<std::string> played = seven;
    played.insert(played.end(), {"--moves", "1,0>1,1 1,3>2,3 5,4>5,5", "--format", "json"});
    const SimRun first = RunSim(played);
    EXPECT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.out, RunSim(played).out);
}

TEST_F(Sim, AWinIsSavedInTheDataFolder) {
    // The process id keeps test processes that run at the same time out of each other's folder;
    // clearing it first drops what an earlier process with the same id may have left.
    const fs::path folder = fs::path(::testing::TempDir()) / ("lumora-sim-data-" + std::to_string(getpid()));
    fs::remove_all(folder);
    const SimRun run = RunSim({"--level", Fixture("one_move_win.json").string(), "--moves", "2,0>3,0",
                               "--data-dir", folder.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The first line starts with "score ", then the number, and ends with the outcome as its last
    // word. For a line such as "score 1200 won", rfind finds the space at index 10 and the text
    // from index 11 is "won".
    const std::string firstLine = run.out.substr(0, run.out.find('\n'));
    EXPECT_EQ(firstLine.substr(firstLine.rfind(' ') + 1), "won");
    // Skips the six characters of "score "; stoi then stops at the first character that is no
    // digit. The number is compared below with the stored one, so the test fixes no score of its
    // own.
    const int score = std::stoi(firstLine.substr(std::string("score ").size()));
    {
        // The block ends the store's lifetime before the folder under it is removed.
        const auto store =
            Lumora::Platform::SqliteStore::Open(Lumora::Platform::DataFolder::StoreFilePath(folder));
        ASSERT_TRUE(store->IsWritable());
        EXPECT_EQ(store->GetInt("next_level"), 2) << "level 1 was the newest";
        EXPECT_EQ(store->GetInt("level_stars_1"), 2);
        EXPECT_EQ(store->GetInt("level_score_1"), score);
    }
    fs::remove_all(folder);
}

// `message` is a piece that must occur somewhere in the error output, not the whole of it. `name`
// only labels the case in a failure.
struct FailureCase {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    std::string message;
};

TEST_F(Sim, RefusesBadCommandLinesAndFilesWithTheirOwnExitCodes) {
    const std::string level = Fixture("every_piece.json").string();
    // Code 2 stands for the command line and 3 for a file that cannot be read or used. A cell off
    // the board gives 2 although the level must be loaded to know its size: on 5 x 4 cells x ends
    // at 4 and y at 3, so 5,3 and 4,4 are both outside. Steps are numbered from 1 across options,
    // which makes the booster after one move "booster 2".
    const std::vector<FailureCase> cases = {
        {"no level", {}, 2, "--level FILE is required"},
        {"unknown option", {"--level", level, "--frames", "3"}, 2, "unknown argument '--frames'"},
        {"a move that is no drag",
         {"--level", level, "--moves", "1,0>1,1 2,0-3,0"},
         2,
         "--moves: move 2 '2,0-3,0' is not x1,y1>x2,y2"},
        {"a move off the board",
         {"--level", level, "--moves", "0,0>0,1 4,3>5,3"},
         2,
         "move 2 (4,3>5,3): cell 5,3 is outside the 5 x 4 board"},
        {"unknown stop", {"--level", level, "--stop-after", "fall"}, 2, "--stop-after is pass or settle"},
        {"the switch as a tap booster",
         {"--level", level, "--booster", "Switch@1,1"},
         2,
         "--booster: the booster is Lollipop, Bomb or ColorBomb, not 'Switch'"},
        {"a booster without its cell", {"--level", level, "--booster", "Bomb"}, 2, "is not TYPE@x,y"},
        {"a booster off the board",
         {"--level", level, "--moves", "0,0>0,1", "--booster", "Bomb@4,4"},
         2,
         "booster 2 (Bomb@4,4): cell 4,4 is outside the 5 x 4 board"},
        {"a switch that is no drag", {"--level", level, "--switch", "1,1"}, 2, "--switch '1,1' is not"},
        {"a negative stock", {"--level", level, "--stock", "Bomb=-1"}, 2, "--stock is TYPE=N"},
        {"an unknown booster's stock", {"--level", level, "--stock", "Hammer=1"}, 2, "--stock is TYPE=N"},
        {"a negative wait", {"--level", level, "--idle", "-2"}, 2, "--idle needs seconds"},
        {"unknown format", {"--level", level, "--format", "xml"}, 2, "--format is text or json"},
        {"negative seed", {"--level", level, "--seed", "-1"}, 2, "--seed needs a non-negative integer"},
        {"option without value", {"--level"}, 2, "--level needs a value"},
        {"missing level file",
         {"--level", "no/such/level.json"},
         3,
         "no/such/level.json: cannot read the file"},
        {"tiles shorter than the board",
         {"--level", Fixture("short_tiles.json").string()},
         3,
         "short_tiles.json: tiles has 8 entries but width x height is 9"},
        {"a cell with an unknown candy",
         {"--level", Fixture("bad_candy_type.json").string()},
         3,
         "bad_candy_type.json: tiles[4].type: 'Purpel' is not a CandyType"},
        {"a broken configuration",
         {"--level", level, "--config", Fixture("bad_config.json").string()},
         3,
         "bad_config.json: scoreOverrides[0]"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SimRun run = RunSim(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << "nothing is printed for a board that was not set up";
    }
}

}  // namespace
