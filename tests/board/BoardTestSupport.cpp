/*
 * Turns rows of short cell codes into level JSON, writes that to a temporary file and loads it
 * into a real board, so tests go through the same file reading as a shipped level. SetUp points
 * the resources at the source tree, seeds the random numbers, and then builds the board and its
 * pools. TearDown puts the previous resource root and log sink back and deletes the files.
 */
#include "tests/board/BoardTestSupport.h"

#include <algorithm>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "game/common/BoardNotation.h"
#include "game/common/BoardTemplates.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"

namespace Lumora::Tests {

namespace {

// Looked up with at(), so a letter that is not listed throws instead of giving a wrong candy.
const std::map<char, const char*> kColorNames = {{'B', "Blue"},   {'G', "Green"}, {'O', "Orange"},
                                                 {'P', "Purple"}, {'R', "Red"},   {'Y', "Yellow"}};
// Case matters here: s is the first syrup and S the second.
const std::map<char, const char*> kElementNames = {
    {'H', "Honey"}, {'I', "Ice"}, {'s', "Syrup1"}, {'S', "Syrup2"}};

nlohmann::json Entry(const std::string& type, const std::string& value) {
    return {{"$type", "Lumora.Game.Common." + type}, {"type", value}};
}

// Builds the entry of one cell from a piece code and an optional element after a slash. For
// example, Rv/I becomes a SpecialCandyTile of type RedCandyVerticalStriped with the elementType
// Ice.
nlohmann::json CellEntry(const std::string& code) {
    const auto slash = code.find('/');
    // Without a slash, find gives npos and substr returns the whole code.
    const std::string piece = code.substr(0, slash);
    nlohmann::json entry;
    if (piece == ".") {
        entry = nlohmann::json::object();
    } else if (piece == "#") {
        entry = {{"$type", "Lumora.Game.Common.HoleTile"}};
    } else if (piece == "?") {
        entry = Entry("CandyTile", "RandomCandy");
    } else if (piece == "*") {
        entry = Entry("SpecialCandyTile", "ColorBomb");
    } else if (piece == "M" || piece == "C" || piece == "U") {
        entry = Entry("SpecialBlockTile", piece == "M"   ? "Marshmallow"
                                          : piece == "C" ? "Chocolate"
                                                         : "Unbreakable");
    } else if (piece == "c" || piece == "m") {
        entry = Entry("CollectableTile", piece == "c" ? "Cherry" : "Watermelon");
    } else {
        const std::string color = kColorNames.at(piece.at(0));
        if (piece.size() == 1) {
            entry = Entry("CandyTile", color + "Candy");
        } else {
            const char kind = piece.at(1);
            // Only h and v are told apart; any other second letter, w by custom, gives a wrapped
            // candy.
            const std::string suffix = kind == 'h'   ? "HorizontalStriped"
                                       : kind == 'v' ? "VerticalStriped"
                                                     : "Wrapped";
            entry = Entry("SpecialCandyTile", color + "Candy" + suffix);
        }
    }
    if (slash != std::string::npos) entry["elementType"] = kElementNames.at(code.at(slash + 1));
    return entry;
}

std::vector<std::string> Split(const std::string& row) {
    std::istringstream in(row);
    std::vector<std::string> cells;
    for (std::string cell; in >> cell;) cells.push_back(cell);
    return cells;
}

}  // namespace

// Lists the tiles row by row from the top, so column x of row y is entry y * width + x. An
// override replaces a whole top-level value and is not merged into it: passing availableBoosters
// drops all four defaults.
nlohmann::json LevelJson(const std::vector<std::string>& rows, const nlohmann::json& overrides) {
    nlohmann::json tiles = nlohmann::json::array();
    std::size_t width = 0;
    for (const std::string& row : rows) {
        const auto cells = Split(row);
        // The last row sets the width, so all rows need the same number of cells.
        width = cells.size();
        for (const std::string& cell : cells) tiles.push_back(CellEntry(cell));
    }
    nlohmann::json level = {
        {"id", 1},
        {"width", width},
        {"height", rows.size()},
        {"tiles", tiles},
        {"limitType", "Moves"},
        {"limit", 20},
        {"goals", nlohmann::json::array({{{"$type", "Lumora.Game.Common.ReachScoreGoal"}, {"score", 1000}}})},
        {"availableColors", {"Blue", "Green", "Orange", "Purple", "Red", "Yellow"}},
        {"score1", 1000},
        {"score2", 2000},
        {"score3", 3000},
        {"availableBoosters", {{"Lollipop", true}, {"Bomb", true}, {"Switch", false}, {"ColorBomb", true}}},
    };
    for (const auto& [key, value] : overrides.items()) level[key] = value;
    return level;
}

std::vector<Engine::Vec3> ActivePositions(const Core::ObjectPool* pool) {
    std::vector<Engine::Vec3> positions;
    if (!pool) return positions;
    for (const auto& copy : pool->poolList) {
        if (copy && copy->activeSelf()) positions.push_back(copy->transform().position());
    }
    return positions;
}

void BoardTest::SetUp() {
    previousRoot_ = Engine::Resources::Root();
    // Every level start logs its zoom; only warnings and errors are worth a test's output.
    previousLog_ = Engine::Log::SetSink([](Engine::LogLevel level, std::string_view line) {
        // A string_view need not end in a zero byte, so its length is passed along with the text.
        if (level != Engine::LogLevel::Info)
            std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    });
    Engine::Resources::SetRoot(std::string(LUMORA_SOURCE_DIR) + "/resources");
    // The same seed for every test makes the random cells repeat from run to run.
    Engine::Random::InitState(1);
    Game::Common::RegisterBoardTemplates(host_.engine());
    scene_ = Game::Scenes::BuildBoardAssembly();
    scene_.board->InitializeObjectPools();
}

void BoardTest::TearDown() {
    Engine::Resources::SetRoot(previousRoot_);
    Engine::Log::SetSink(std::move(previousLog_));
    for (const std::string& file : files_) std::remove(file.c_str());
}

// Process id, test name and the number of files written so far make each path unique, so one test
// can write several levels. The file stays until TearDown.
std::string BoardTest::WriteLevel(const std::string& text) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Tests may run in parallel processes.
    std::string name = test->name();
    // Parameterised tests are named "Name/0".
    std::replace(name.begin(), name.end(), '/', '_');
    const std::string path = ::testing::TempDir() + "board_" + std::to_string(getpid()) + "_" + name + "_" +
                             std::to_string(files_.size()) + ".json";
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(path, std::ios::binary) << text;
    files_.push_back(path);
    return path;
}

void BoardTest::Load(const nlohmann::json& level) {
    board().levelFile = WriteLevel(level.dump());
    // A failure here ends only Load; the calling test is marked as failed but runs on.
    ASSERT_TRUE(board().LoadLevel()) << board().loadError;
}

// Uses the notation that LevelJson reads, so a loaded level can be compared directly with the rows
// it was written from.
std::vector<std::string> BoardTest::Rows() {
    return Game::Common::BoardRows(board());
}

}  // namespace Lumora::Tests
