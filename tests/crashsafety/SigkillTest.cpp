#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/Resources.h"
#include "platform/store/DataFolder.h"
#include "platform/store/SqliteStore.h"
#include "tests/crashsafety/ChildProcess.h"
#include "tests/crashsafety/ProgressConsistency.h"
#include "tests/store/StoreTestSupport.h"

namespace Lumora::CrashSafetyTests {
namespace {

namespace fs = std::filesystem;

constexpr int kKills = 200;
constexpr std::uint64_t kSeed = 20261223;
// Each run is killed at an instant drawn up to this many times the time its first level took: long
// enough that runs end levels, short enough that all the kills fit in a CI run. Measured as the runs go,
// so a slower machine (a sanitizer build, a busy CI host) stretches the window to match.
constexpr int kLevelsPerWindow = 3;
constexpr std::chrono::milliseconds kFirstWindow{700};
constexpr std::chrono::milliseconds kShortestWindow{400};
constexpr std::chrono::milliseconds kLongestWindow{3000};
// First wins that must have opened a level over all the runs, so kills landed while wins were being
// stored, not only while runs started; a campaign longer than this is not won through in the test.
constexpr int kLeastLevelsOpened = 10;
// More levels than any run gets through before its kill.
constexpr const char* kLevelsPerRun = "100000";

fs::path SimPath() {
    std::error_code error;
    return fs::read_symlink("/proc/self/exe", error).parent_path() / "lumora-sim";
}

std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Reads the shipped levels and configuration for the checks, as the game does.
class ShippedResources {
public:
    ShippedResources() { Engine::Resources::SetRoot(std::string(LUMORA_SOURCE_DIR) + "/resources"); }
    ~ShippedResources() { Engine::Resources::SetRoot(previous_); }
    ShippedResources(const ShippedResources&) = delete;
    ShippedResources& operator=(const ShippedResources&) = delete;

private:
    std::string previous_ = Engine::Resources::Root();
};

// The store as the next start finds it: opened cleanly, and holding progress play could have made
// with everything reported so far. Gives the stored "next_level" too.
std::vector<std::string> CheckStoreAfterKill(const std::string& storeFile, const ProgressRules& rules,
                                             const std::vector<ReportedLevelEnd>& reported, int& nextLevel) {
    StoreTests::LogCapture log;
    const auto store = Platform::SqliteStore::Open(storeFile);
    std::vector<std::string> problems;
    if (!store->IsWritable()) problems.push_back("the store file could not be used");
    for (const auto level : {Engine::LogLevel::Warning, Engine::LogLevel::Error}) {
        for (const std::string& line : log.Lines(level))
            problems.push_back("opening the store logged: " + line);
    }
    for (std::string& problem : CheckProgressConsistency(*store, rules))
        problems.push_back(std::move(problem));
    for (std::string& problem : CheckReportedProgressKept(*store, reported))
        problems.push_back(std::move(problem));
    nextLevel = store->GetInt("next_level");
    return problems;
}

// The data folder of one player; a new player starts once the last one has won every level, so the
// kills keep coming while levels are won for the first time, when a win opens the next one.
std::string PlayerFolder(const fs::path& root, int player) {
    return Platform::DataFolder::Resolve((root / ("player" + std::to_string(player))).string());
}

// The simulator plays levels back to back, each run going on from the progress the last one left, and
// is killed at random instants: before its first level, mid-move, inside the end of a level.
TEST(CrashSafety, ProgressKilledAtRandomInstantsOfPlayOpensWholeAndConsistent) {
    ASSERT_TRUE(fs::exists(SimPath())) << "build lumora-sim beside the tests";
    const ShippedResources resources;
    const ProgressRules rules = LoadShippedRules();
    ASSERT_FALSE(rules.levels.empty());
    ASSERT_GT(rules.maxLives, 0);
    const StoreTests::TempDir dir;
    const fs::path errors = dir.Path() / "sim-errors.txt";
    int player = 1;
    std::string dataDir = PlayerFolder(dir.Path(), player);

    std::mt19937_64 random(kSeed);
    std::chrono::milliseconds window = kFirstWindow;
    std::vector<ReportedLevelEnd> reported;
    int ends = 0;
    int opened = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE(testing::Message() << "kill " << kill + 1 << " of " << kKills << ", player " << player);
        const auto started = ChildProcess::Clock::now();
        const auto child = ChildProcess::Start(
            SimPath(),
            {"--autoplay", kLevelsPerRun, "--seed", std::to_string(kSeed + kill), "--data-dir", dataDir},
            errors);
        ASSERT_NE(child, nullptr) << "lumora-sim could not be started";
        const std::chrono::milliseconds instant(
            std::uniform_int_distribution<long long>(0, window.count())(random));
        const auto firstLine = child->ReadUntil(started + instant);
        ASSERT_TRUE(child->Kill()) << "lumora-sim ended before its kill:\n" << Read(errors);
        if (firstLine) {
            const auto measured = std::chrono::duration_cast<std::chrono::milliseconds>(*firstLine - started);
            window = std::clamp((window + measured * kLevelsPerWindow) / 2, kShortestWindow, kLongestWindow);
        }
        for (const std::string& line : child->lines()) {
            if (const auto end = ParseReportedLevelEnd(line)) {
                reported.push_back(*end);
                ++ends;
                opened += end->won && end->nextLevel == end->level + 1 ? 1 : 0;
            }
        }
        int nextLevel = 0;
        const std::vector<std::string> problems =
            CheckStoreAfterKill(Platform::DataFolder::StoreFilePath(dataDir), rules, reported, nextLevel);
        ASSERT_TRUE(problems.empty()) << testing::PrintToString(problems) << "\nlumora-sim said:\n"
                                      << Read(errors);
        if (nextLevel > static_cast<int>(rules.levels.size())) {
            dataDir = PlayerFolder(dir.Path(), ++player);
            reported.clear();
        }
    }
    // The kills must have come while levels were being played and opened, not only while runs started.
    EXPECT_GE(ends, kKills / 2) << "levels ended in all the runs";
    EXPECT_GE(opened, std::min(kLeastLevelsOpened, static_cast<int>(rules.levels.size())))
        << "levels opened by a win in all the runs";
    RecordProperty("levels_ended", ends);
    RecordProperty("levels_opened", opened);
}

}  // namespace
}  // namespace Lumora::CrashSafetyTests
