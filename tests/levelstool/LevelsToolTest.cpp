/*
 * Runs the lumora-levels program and judges it by exit code, stdout and stderr alone. The check
 * tests break copies of one healthy level, write them to a folder under number names, and compare
 * the faults printed for each file with those expected. The rate tests play a small campaign and
 * compare the JSON table with a second run or with the manifest the tool writes. Every file has to
 * be on disk before the run that reads it. The exit codes expected are 0 for success, 1 for faulty
 * or unplayable levels, 2 for a wrong command line and 3 for a missing path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/sim/SimProgram.h"
#include "tests/store/StoreTestSupport.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using Lumora::Tests::SimRun;

fs::path Fixture(const std::string& name) {
    return fs::path(LUMORA_SOURCE_DIR) / "tests/levelstool/fixtures" / name;
}

SimRun RunLevels(const std::vector<std::string>& args) {
    return Lumora::Tests::RunProgram("lumora-levels", args);
}

// Parses the fixture anew on each call, so a caller can change its level without touching another
// caller's.
json Healthy() {
    return json::parse(Lumora::Tests::ReadWholeFile(Fixture("healthy.json")));
}

// The nested braces become a JSON object because each inner list is a pair that starts with a
// string.
json Tile(const std::string& type, const std::string& value, const std::string& element = "None") {
    return {{"$type", "Lumora.Game.Common." + type}, {"elementType", element}, {"type", value}};
}

// The fields are merged in after "$type", so a field of that same name would replace the type.
json Goal(const std::string& type, const json& fields) {
    json goal = {{"$type", "Lumora.Game.Common." + type}};
    goal.update(fields);
    return goal;
}

// The stream is a temporary that closes at the end of the statement, so the text is on disk before
// a following run reads it.
void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// The fault lines of a check run, by the label they name: "label: check: message".
std::map<std::string, std::vector<std::string>> FaultsByLabel(const std::string& out) {
    // Splits at the first colon followed by a space: "dir/3.json: colours: 2 distinct colours"
    // gives the label "dir/3.json" and the fault "colours: 2 distinct colours". A label may hold a
    // bare colon, but not a colon and a space.
    std::map<std::string, std::vector<std::string>> faults;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        // Lines under the program's own name are its summary. They contain ": " as well and would
        // otherwise be filed as faults of a level called "lumora-levels".
        if (line.starts_with("lumora-levels: ")) continue;
        const std::size_t colon = line.find(": ");
        if (colon != std::string::npos) faults[line.substr(0, colon)].push_back(line.substr(colon + 2));
    }
    return faults;
}

// One row of the check table: how to damage the level and what the tool must then say. Empty
// checks and an empty message mean that no fault may be reported.
struct BrokenLevel {
    std::string name;
    // Makes the healthy level broken in one way; the level's number is its place in the table.
    std::function<void(json&)> breakIt;
    // The checks expected to report it, and a part of the first one's message.
    std::set<std::string> checks;
    std::string message;
};

// Six columns of four colours in a pattern that no swap can line up: each column alternates two
// colours two apart, and each row runs through all four.
void NoMoveBoard(json& level) {
    // Row 0 reads Blue, Green, Orange, Purple, Blue, Green and row 1 starts two further on with
    // Orange, Purple, Blue, Green. For example x = 1, y = 1 gives (1 + 2) % 4 = 3, PurpleCandy.
    // Equal colours are thus four apart in a row and two apart in a column.
    static const char* kCandies[] = {"BlueCandy", "GreenCandy", "OrangeCandy", "PurpleCandy"};
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x)
            level["tiles"][x + y * 6] = Tile("CandyTile", kCandies[(x + 2 * (y % 2)) % 4]);
    }
}

TEST(LevelsCheck, ReportsEachBrokenLevelByNameWithWhatBreaksIt) {
    // Position matters here: row i becomes level i + 1. A row put in before the bomb case would
    // move it off level 2, which its expected message names.
    const std::vector<BrokenLevel> cases = {
        {"healthy", [](json&) {}, {}, ""},
        // Level 2: the bomb is announced at level 8.
        {"a bomb before its announcement",
         [](json& l) { l["availableBoosters"]["Bomb"] = true; },
         {"boosters"},
         "offers Bomb at level 2; the map announces it at level 8"},
        {"two colours",
         [](json& l) {
             // Three entries but only two different ones, so a check that merely counted the
             // list's length would let this level through.
             l["availableColors"] = {"Red", "Blue", "Red"};
         },
         {"colours"},
         "2 distinct colours"},
        {"a tile list one short", [](json& l) { l["tiles"].erase(35); }, {"tiles"}, "35 entries"},
        {"a board too large", [](json& l) { l["width"] = 101; }, {"size"}, "at most 100 x 100"},
        {"an element goal without the element",
         [](json& l) {
             l["goals"] = {Goal("CollectElementGoal", {{"elementType", "Honey"}, {"amount", 4}})};
         },
         {"goal"},
         "Collect 4 Honey) cannot be met"},
        {"more syrup asked for than the board holds",
         [](json& l) {
             // Tiles are stored row by row, so index 7 on the six-wide board is x = 1, y = 1. This
             // one tile carries the element while the goal asks for two, which makes the goal
             // impossible by exactly one.
             l["tiles"][7] = Tile("CandyTile", "RandomCandy", "Syrup2");
             l["goals"] = {Goal("CollectElementGoal", {{"elementType", "Syrup2"}, {"amount", 2}})};
         },
         {"goal"},
         "holds 1 Syrup2"},
        {"a blocker goal without the blocker",
         [](json& l) {
             l["goals"] = {
                 Goal("CollectSpecialBlockGoal", {{"specialBlockType", "Marshmallow"}, {"amount", 3}})};
         },
         {"goal"},
         "holds 0 Marshmallow"},
        {"a chocolate goal without chocolate",
         [](json& l) {
             l["goals"] = {Goal("DestroyAllChocolateGoal", {{"completed", false}})};
         },
         {"goal"},
         "no chocolate"},
        {"a candy goal of a colour never drawn",
         [](json& l) {
             // Relies on the healthy level leaving Red out of its availableColors.
             l["goals"] = {Goal("CollectCandyGoal", {{"candyType", "Red"}, {"amount", 10}})};
         },
         {"goal"},
         "Red is not in availableColors"},
        {"cells under an unbreakable block",
         [](json& l) { l["tiles"][2 + 1 * 6] = Tile("SpecialBlockTile", "Unbreakable"); },
         {"refill"},
         "2,2 2,3 2,4 2,5 below the unbreakable block at 2,1"},
        {"cherries that cannot come down",
         [](json& l) {
             // Fills row 4, indices 24 to 29, from side to side. Row 5 beneath is cut off from new
             // candies as well, which is why this case expects "refill" next to "goal".
             for (int x = 0; x < 6; ++x) l["tiles"][x + 4 * 6] = Tile("SpecialBlockTile", "Unbreakable");
             l["goals"] = {Goal("CollectCollectableGoal", {{"collectableType", "Cherry"}, {"amount", 2}})};
         },
         {"goal", "refill"},
         "no column brings new ones down"},
        {"no move at the start", NoMoveBoard, {"moves"}, "no possible move at the start with seeds 1, 2"},
        {"an id of another level", [](json& l) { l["id"] = 40; }, {"id"}, "id is 40"},
        {"stars that fall", [](json& l) { l["score3"] = 100; }, {"stars"}, "300, 600, 100"},
        {"no limit", [](json& l) { l["limit"] = 0; }, {"limit"}, "over at once"},
        {"a malformed file", [](json& l) { l = nullptr; }, {"file"}, "not valid JSON"},
    };
    const Lumora::StoreTests::TempDir folder;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        // The matching id is set before the level is broken, so that a case may overwrite it, as
        // the one with id 40 does. In the other cases the id fits the file name and adds no fault
        // of its own.
        json level = Healthy();
        level["id"] = number;
        cases[i].breakIt(level);
        // A null stands for a file that is not a level at all.
        Write(folder.Path() / (std::to_string(number) + ".json"),
              level.is_null() ? std::string("{\"id\": 1, \"width\": 6, \"tiles\": [") : level.dump(1));
    }
    // All the levels are checked in a single run, so this also shows that one broken or unreadable
    // file does not keep the others from being reported.
    const SimRun run = RunLevels({"check", folder.Path().string()});
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    const auto faults = FaultsByLabel(run.out);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const BrokenLevel& c = cases[i];
        SCOPED_TRACE(c.name);
        const std::string label = (folder.Path() / (std::to_string(i + 1) + ".json")).string();
        // A level without faults has no entry in the map. Its set of checks then stays empty,
        // which is what the healthy case expects.
        const auto found = faults.find(label);
        std::set<std::string> checks;
        if (found != faults.end()) {
            // The check's name is the part before the fault's first colon. Several faults from one
            // check collapse into one name in the set.
            for (const std::string& fault : found->second) checks.insert(fault.substr(0, fault.find(':')));
        }
        // The sets must be equal, so a fault from a check the case did not foresee fails the test
        // just as a missing one does.
        EXPECT_EQ(checks, c.checks) << run.out;
        // The message may be in any of the level's faults. If the level has none at all, the
        // comparison above has already failed, and the guard keeps the end iterator from being
        // read.
        if (!c.message.empty() && found != faults.end()) {
            const bool named = std::any_of(
                found->second.begin(), found->second.end(),
                [&](const std::string& fault) { return fault.find(c.message) != std::string::npos; });
            EXPECT_TRUE(named) << "no fault says \"" << c.message << "\":\n" << run.out;
        }
    }
    EXPECT_NE(run.out.find("lumora-levels: "), std::string::npos) << run.out;
}

TEST(LevelsCheck, HoldsTheFolderToNumbersWithoutGapsAndItsManifestToEveryLevel) {
    const Lumora::StoreTests::TempDir folder;
    // Leaves out 3 to make the gap that the numbering check has to find.
    for (const int number : {1, 2, 4}) {
        json level = Healthy();
        level["id"] = number;
        Write(folder.Path() / (std::to_string(number) + ".json"), level.dump());
    }
    // A leading zero makes the name differ from the plain number, so this file is a naming fault
    // and does not count as level 5.
    Write(folder.Path() / "05.json", Healthy().dump());
    // Level 1's entry is in order. Level 2 has an empty intent, which is reported like an absent
    // one, and an unknown band. Level 9 has no file, and level 4 has a file but no entry here.
    json manifest = {{"levels",
                      {{{"level", 1}, {"name", "Warm Up"}, {"intent", "Lines."}, {"band", "easy"}},
                       {{"level", 2}, {"name", "Second"}, {"intent", ""}, {"band", "tricky"}},
                       {{"level", 9}, {"name", "Lost"}, {"intent", "Gone."}, {"band", "hard"}}}}};
    Write(folder.Path() / "manifest.json", manifest.dump());

    const SimRun run = RunLevels({"check", folder.Path().string()});
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    const std::string root = folder.Path().string();
    for (const std::string& expected : {
             root + ": numbering: no 3.json",
             root + "/05.json: name: a level file is named by its number alone",
             root + "/manifest.json: manifest: level 2 has no \"intent\"",
             root + "/manifest.json: manifest: level 2's band \"tricky\" is none of easy, medium, hard",
             root + "/manifest.json: manifest: level 4 has no entry",
             root + "/manifest.json: manifest: level 9 has an entry but no level file",
         }) {
        // Each fault is looked for anywhere in the output, so neither the order of the lines nor
        // further faults matter.
        EXPECT_NE(run.out.find(expected), std::string::npos) << "missing: " << expected << "\n" << run.out;
    }
    // A level's lines carry its manifest name.
    EXPECT_EQ(run.out.find(root + "/1.json \"Warm Up\":"), std::string::npos)
        << "a healthy level is not listed";

    // The same folder mended passes, with its summary.
    fs::remove(folder.Path() / "05.json");
    // Renaming closes the gap and removes 4.json in one step. The content still says id 4, so the
    // file is then written again with id 3.
    fs::rename(folder.Path() / "4.json", folder.Path() / "3.json");
    json mended = Healthy();
    mended["id"] = 3;
    Write(folder.Path() / "3.json", mended.dump());
    manifest["levels"][1]["intent"] = "A second board.";
    manifest["levels"][1]["band"] = "medium";
    // The third entry described the lost level 9. Pointing it at 3 settles both the entry without
    // a file and the file without an entry.
    manifest["levels"][2]["level"] = 3;
    Write(folder.Path() / "manifest.json", manifest.dump());
    const SimRun passed = RunLevels({"check", folder.Path().string()});
    EXPECT_EQ(passed.exitCode, 0) << passed.out << passed.err;
    // Compares the whole of stdout, so a passing run may print nothing besides this one line.
    EXPECT_EQ(passed.out, "lumora-levels: 3 levels and the manifest checked: no faults\n");
}

TEST(LevelsRate, TheSameSeedPrintsTheSameTableWhateverTheRangeOfLevels) {
    const std::string campaign = Fixture("campaign").string();
    const SimRun first = RunLevels({"rate", "--plays", "3", "--seed", "5", "--format", "json", campaign});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const SimRun again = RunLevels({"rate", "--plays", "3", "--seed", "5", "--format", "json", campaign});
    EXPECT_EQ(first.out, again.out);
    // Each play's seed comes from the level and the play, not from the levels before it.
    const SimRun second =
        RunLevels({"rate", "--plays", "3", "--seed", "5", "--levels", "2", "--format", "json", campaign});
    ASSERT_EQ(second.exitCode, 0) << second.err;

    const json table = json::parse(first.out);
    ASSERT_EQ(table["levels"].size(), 2u);
    // The full run reaches level 2 after level 1 and the second run starts with it. Equal rows
    // show that the earlier level left no trace in the random numbers.
    EXPECT_EQ(json::parse(second.out)["levels"][0], table["levels"][1]);
    for (const json& level : table["levels"]) {
        SCOPED_TRACE(level.dump());
        EXPECT_EQ(level["plays"], 3);
        EXPECT_GE(level["wins"].get<int>(), 0);
        EXPECT_LE(level["wins"].get<int>(), 3);
        // Stars and moves left are held to a range only if at least one of the three plays was
        // won. Without a win the test asks nothing of them.
        if (level["wins"] != 0) {
            EXPECT_GE(level["stars"].get<double>(), 0);
            EXPECT_LE(level["stars"].get<double>(), 3);
            EXPECT_GE(level["movesLeft"].get<double>(), 0);
        }
    }
    EXPECT_EQ(table["levels"][0]["name"], "Warm Up");
    // No progress bar when stderr is no terminal; the time taken is said once.
    EXPECT_EQ(first.err.find('\r'), std::string::npos) << first.err;
}

TEST(LevelsRate, WritesItsFiguresIntoTheManifestAndKeepsTheRest) {
    const Lumora::StoreTests::TempDir folder;
    // The run rewrites the manifest in its folder, so it works on a copy and the fixture stays as
    // it was for the other tests.
    for (const auto& entry : fs::directory_iterator(Fixture("campaign")))
        fs::copy_file(entry.path(), folder.Path() / entry.path().filename());
    // No --seed is given, so the seed of 1 expected in the manifest below is the tool's default.
    const SimRun run =
        RunLevels({"rate", "--plays", "2", "--format", "json", "--write-manifest", folder.Path().string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json table = json::parse(run.out);
    const json manifest = json::parse(Lumora::Tests::ReadWholeFile(folder.Path() / "manifest.json"));
    ASSERT_EQ(manifest["levels"].size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const json& measured = manifest["levels"][i]["measured"];
        SCOPED_TRACE(manifest["levels"][i].dump());
        EXPECT_EQ(measured["plays"], 2);
        EXPECT_EQ(measured["seed"], 1);
        // The tolerance leaves room for a manifest value rounded to one decimal, such as 33.33
        // kept as 33.3.
        EXPECT_NEAR(measured["winPercent"].get<double>(), table["levels"][i]["winPercent"].get<double>(),
                    0.05);
    }
    EXPECT_EQ(manifest["levels"][1]["note"], "kept as it is");
    EXPECT_EQ(manifest["levels"][1]["intent"], "Collect blue candies in few moves.");
    // What it wrote still passes the checker.
    const SimRun check = RunLevels({"check", folder.Path().string()});
    EXPECT_EQ(check.exitCode, 0) << check.out;
}

TEST(LevelsRate, ALevelThatCannotBePlayedFailsTheRatingAndLeavesTheManifestAlone) {
    const Lumora::StoreTests::TempDir folder;
    for (const auto& entry : fs::directory_iterator(Fixture("campaign")))
        fs::copy_file(entry.path(), folder.Path() / entry.path().filename());
    // Cuts level 2 off in the middle of its tile list. Level 1 stays playable, so the failure
    // comes from one level of an otherwise good campaign.
    Write(folder.Path() / "2.json", R"({"id": 2, "width": 6, "height": 6, "tiles": [)");
    // Taken before the run, so the comparison at the end covers the file's exact text, layout
    // included.
    const std::string manifest = Lumora::Tests::ReadWholeFile(folder.Path() / "manifest.json");

    const SimRun run = RunLevels({"rate", "--plays", "2", "--write-manifest", folder.Path().string()});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find((folder.Path() / "2.json").string() + ", play 1: "), std::string::npos) << run.err;
    // Level 1 could have been rated, yet no partial table may reach stdout.
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_EQ(Lumora::Tests::ReadWholeFile(folder.Path() / "manifest.json"), manifest);
}

TEST(LevelsTool, RefusesAWrongCommandLineWithAClearMessage) {
    const std::string campaign = Fixture("campaign").string();
    struct Refusal {
        std::string name;
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    };
    // Code 2 covers arguments that are wrong in form or do not fit the folder; only the path that
    // does not exist gives 3. The range 2-3 is well formed but fails because the campaign ends at
    // level 2.
    const std::vector<Refusal> cases = {
        {"no command", {}, 2, "no command: give check or rate"},
        {"an unknown command", {"play"}, 2, "unknown command 'play'"},
        {"no plays", {"rate", "--plays", "0", campaign}, 2, "--plays takes a whole number from 1"},
        {"plays that are no number", {"rate", "--plays", "many", campaign}, 2, "not 'many'"},
        {"a range backwards", {"rate", "--levels", "5-2", campaign}, 2, "--levels takes A-B"},
        {"a range past the levels", {"rate", "--levels", "2-3", campaign}, 2, "has no 3.json"},
        {"an unknown format", {"rate", "--format", "xml", campaign}, 2, "--format takes text or json"},
        {"a value missing", {"rate", "--seed"}, 2, "--seed needs a value"},
        {"an option check does not take", {"check", "--plays", "3"}, 2, "check takes no option '--plays'"},
        {"two folders to rate", {"rate", campaign, campaign}, 2, "one folder of levels at most"},
        {"a file to rate", {"rate", Fixture("healthy.json").string()}, 2, "rate takes a folder of levels"},
        {"a path that is not there",
         {"check", "no/such/levels"},
         3,
         "no/such/levels: no such file or folder"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        const SimRun run = RunLevels(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // Complaints belong on stderr. A script that reads stdout must not mistake one for a
        // result.
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
}

}  // namespace
