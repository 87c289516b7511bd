#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/common/BoosterAnnouncements.h"
#include "game/common/ProgressKeys.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/MemoryStore.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Store.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/store/SqliteStore.h"
#include "tests/board/BoardTestSupport.h"
#include "tests/store/StoreTestSupport.h"
#include "tools/sim/AutoPlayer.h"
#include "tools/sim/SimLevelScene.h"
#include "tools/sim/SimOptions.h"
#include "tools/sim/SimRunner.h"

namespace Lumora::Tests {
namespace {

namespace fs = std::filesystem;
using Tools::Sim::AutoPlayer;
using Tools::Sim::EngineFigures;
using Tools::Sim::LevelReport;
using Tools::Sim::SimOptions;

const std::string kGameResources = std::string(LUMORA_SOURCE_DIR) + "/resources";

struct AutoplayRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

AutoplayRun Autoplay(const std::vector<std::string_view>& args,
                     const std::string& resources = kGameResources) {
    const Tools::Sim::ParsedOptions parsed = Tools::Sim::ParseSimOptions(args);
    AutoplayRun run;
    if (!parsed.options) {
        run.exitCode = Tools::Sim::kExitUsage;
        run.err = parsed.error;
        return run;
    }
    std::ostringstream out;
    std::ostringstream err;
    run.exitCode = Tools::Sim::RunSim(*parsed.options, resources, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// "level 3 won moves 14 ...": the name-value pairs after the level and its result.
struct LevelLine {
    int level = 0;
    bool won = false;
    std::map<std::string, int> values;
};

LevelLine ParseLevelLine(const std::string& line) {
    std::istringstream in(line);
    std::string word;
    std::string result;
    LevelLine parsed;
    in >> word >> parsed.level >> result;
    parsed.won = result == "won";
    std::string name;
    for (int value = 0; in >> name >> value;) parsed.values[name] = value;
    return parsed;
}

// A resource folder of the game's configuration and the level files given, by number.
class ResourceFolder {
public:
    explicit ResourceFolder(const std::map<int, std::string>& levels)
        : root_(fs::path(::testing::TempDir()) / ("autoplay-resources-" + std::to_string(getpid()))) {
        fs::remove_all(root_);
        fs::create_directories(root_ / "Levels");
        fs::copy_file(fs::path(kGameResources) / "game_configuration.json",
                      root_ / "game_configuration.json");
        for (const auto& [number, text] : levels) {
            std::ofstream(root_ / "Levels" / (std::to_string(number) + ".json")) << text;
        }
    }
    ~ResourceFolder() { fs::remove_all(root_); }
    ResourceFolder(const ResourceFolder&) = delete;
    ResourceFolder& operator=(const ResourceFolder&) = delete;

    std::string path() const { return root_.string(); }

private:
    fs::path root_;
};

// A level of random candies that no score wins: every attempt runs out of its moves or seconds.
std::string UnwinnableLevel(std::string_view limitType = "Moves", int limit = 2) {
    const std::vector<std::string> rows(5, "? ? ? ? ?");
    return LevelJson(rows, {{"id", 1},
                            {"limitType", limitType},
                            {"limit", limit},
                            {"awardSpecialCandies", false},
                            {"goals", nlohmann::json::array({{{"$type", "Lumora.Game.Common.ReachScoreGoal"},
                                                              {"score", 1000000000}}})}})
        .dump();
}

TEST(Autoplay, TheSameSeedPlaysTheSameRunAndAnotherSeedAnother) {
    const AutoplayRun first = Autoplay({"--autoplay", "6", "--seed", "11"});
    const AutoplayRun again = Autoplay({"--autoplay", "6", "--seed", "11"});
    const AutoplayRun other = Autoplay({"--autoplay", "6", "--seed", "12"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(Lines(first.out).size(), 7u) << "a line per level and the summary";
    EXPECT_EQ(first.out, again.out);
    EXPECT_NE(first.out, other.out);
}

TEST(Autoplay, ARecordedRunPlaysBackToTheSameLines) {
    const std::string replay =
        (fs::path(::testing::TempDir()) / ("autoplay-" + std::to_string(getpid()) + ".replay")).string();
    const AutoplayRun recorded = Autoplay({"--autoplay", "4", "--seed", "8", "--record", replay});
    const AutoplayRun played = Autoplay({"--replay", replay});
    fs::remove(replay);
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    EXPECT_EQ(played.exitCode, 0) << played.err;
    EXPECT_EQ(played.out, recorded.out);
}

TEST(Autoplay, PlaysTheStoredNextLevelAndAWinOpensTheOneAfter) {
    const AutoplayRun run = Autoplay({"--autoplay", "30", "--seed", "3"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> lines = Lines(run.out);
    lines.pop_back();
    int newest = 1;
    int wins = 0;
    for (const std::string& text : lines) {
        SCOPED_TRACE(text);
        const LevelLine line = ParseLevelLine(text);
        // Every shipped level is open in turn, so the newest is always the one played.
        EXPECT_EQ(line.level, newest);
        if (line.won) {
            ++wins;
            ++newest;
        }
        EXPECT_EQ(std::max(1, line.values.at("next_level")), newest);
        if (!line.won) {
            EXPECT_EQ(line.values.at("stars"), 0);
        }
    }
    EXPECT_GT(wins, 2);
}

// The wallet at the end of a run of lost levels: the 200 coins of the first run less 60 for each
// continue paid and 100 for each refill of lives. A continue is paid whenever the coins are there, so
// either every continue was paid or the coins fell below the price.
void ExpectPaidWhileItCould(const LevelLine& summary, int coinsLeft) {
    constexpr int kInitialCoins = 200;
    constexpr int kPrice = 60;
    constexpr int kRefill = 100;
    const int continues = summary.values.at("continues");
    const int spentOnContinues = kInitialCoins - kRefill * summary.values.at("lives_refilled") - coinsLeft;
    ASSERT_EQ(spentOnContinues % kPrice, 0) << coinsLeft;
    const int paid = spentOnContinues / kPrice;
    EXPECT_LE(paid, continues);
    if (paid < continues) {
        EXPECT_LT(coinsLeft, kPrice) << "a video while the coins were there";
    }
}

// Every level of the run lost, each a line; the summary's values.
LevelLine EveryLevelLost(const AutoplayRun& run, std::size_t levels, std::vector<LevelLine>& lines) {
    std::vector<std::string> texts = Lines(run.out);
    const LevelLine summary = ParseLevelLine("level 0 - " + texts.back());
    texts.pop_back();
    EXPECT_EQ(texts.size(), levels);
    for (const std::string& text : texts) {
        lines.push_back(ParseLevelLine(text));
        EXPECT_FALSE(lines.back().won) << text;
        EXPECT_EQ(lines.back().level, 1) << "a lost level is played again: " << text;
        // A loss costs a life; out of lives the bot buys a refill or waits for the next one.
        EXPECT_LT(lines.back().values.at("lives"), 5) << text;
    }
    EXPECT_GT(summary.values.at("lives_refilled") + summary.values.at("lives_waited_for"), 0);
    return summary;
}

TEST(Autoplay, OutOfMovesItPaysForMoreWhileItHasTheCoinsThenWatchesTheVideoOrLoses) {
    const ResourceFolder resources({{1, UnwinnableLevel()}});
    const AutoplayRun run = Autoplay({"--autoplay", "12", "--seed", "5"}, resources.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<LevelLine> lines;
    const LevelLine summary = EveryLevelLost(run, 12, lines);
    const int continues = summary.values.at("continues");
    ASSERT_GT(continues, 3);
    int movesPlayed = 0;
    for (const LevelLine& line : lines) movesPlayed += line.values.at("moves");
    // Each continue grants five more moves, and the bot plays every move it has.
    EXPECT_EQ(movesPlayed, 2 * 12 + 5 * continues);
    ExpectPaidWhileItCould(summary, lines.back().values.at("coins"));
}

TEST(Autoplay, OutOfTimeItBuysSecondsTheSameWayAndTheCountdownRunsAgain) {
    const ResourceFolder resources({{1, UnwinnableLevel("Time", 6)}});
    const AutoplayRun run = Autoplay({"--autoplay", "8", "--seed", "9"}, resources.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<LevelLine> lines;
    const LevelLine summary = EveryLevelLost(run, 8, lines);
    EXPECT_GT(summary.values.at("continues"), 3) << "each continue ran out of time again";
    ExpectPaidWhileItCould(summary, lines.back().values.at("coins"));
}

TEST(Autoplay, RefusesWhatItCannotPlay) {
    const ResourceFolder broken({{1, "{\"width\": 3"}});
    struct Case {
        const char* name;
        std::vector<std::string_view> args;
        std::string resources;
        int exitCode;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"no levels",
         {"--autoplay", "0"},
         kGameResources,
         2,
         "--autoplay needs a number of levels from 1 to 1000000"},
        {"too many", {"--autoplay", "1000001"}, kGameResources, 2, "--autoplay needs a number of levels"},
        {"a level of its own",
         {"--autoplay", "3", "--level", "x.json"},
         kGameResources,
         2,
         "--autoplay plays the game's own levels"},
        {"moves of its own",
         {"--moves", "0,0>0,1", "--autoplay", "3"},
         kGameResources,
         2,
         "it takes no --level"},
        {"a level that fails to load",
         {"--autoplay", "3"},
         broken.path(),
         3,
         "level 1 (Levels/1) failed to load"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AutoplayRun run = Autoplay(c.args, c.resources);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

// The soak of CI: whole levels back to back under the sanitizers, every board at rest checked, and
// nothing of a level left once the next one starts.
// A host with the game's resources and a store in memory, as lumora-sim runs one.
class AutoplaySoak : public ::testing::Test {
protected:
    void SetUp() override {
        previousLog_ = Engine::Log::SetSink([](Engine::LogLevel, std::string_view) {});
        previousRoot_ = Engine::Resources::Root();
        Engine::Resources::SetRoot(kGameResources);
        Engine::Store::Use(&store_);
        Tools::Sim::PrepareSimHost(host);
    }
    void TearDown() override {
        Engine::Store::Use(nullptr);
        Engine::Resources::SetRoot(previousRoot_);
        Engine::Log::SetSink(std::move(previousLog_));
    }

    // Outlives the host, whose objects may still read it as they go.
    Engine::MemoryStore store_;
    Platform::HeadlessHost host;

private:
    Engine::Log::Sink previousLog_;
    std::string previousRoot_;
};

TEST_F(AutoplaySoak, TwoHundredLevelsKeepTheBoardRulesAndLeaveNothingBehind) {
    SimOptions options;
    options.seed = 2024;
    options.autoplayLevels = 200;
    std::ostringstream out;
    std::ostringstream err;
    // From the first level that may offer the switch, so that every booster comes into play.
    Game::Common::LevelKeys::NextLevel.Set(Game::Common::AnnouncementLevel(Game::Common::BoosterType::Switch));
    AutoPlayer player(host, options, out, err);
    std::vector<EngineFigures> between;
    std::map<int, EngineFigures> firstStart;
    player.onLevelEnd = [&](const LevelReport& report, const EngineFigures& atStart,
                            const EngineFigures& before) {
        between.push_back(before);
        const auto [first, inserted] = firstStart.emplace(report.level, atStart);
        if (!inserted) {
            EXPECT_EQ(atStart.outsidePools, first->second.outsidePools) << "level " << report.level;
        }
    };
    ASSERT_EQ(player.Run(options.autoplayLevels), Tools::Sim::kExitSuccess) << err.str();

    const Tools::Sim::AutoplayTotals& totals = player.totals();
    EXPECT_EQ(totals.played, 200);
    EXPECT_EQ(totals.invariantFailures, 0);
    EXPECT_GT(totals.won, 0);
    EXPECT_GT(totals.lost, 0);
    EXPECT_GT(totals.continues, 0);
    EXPECT_GT(totals.boosters, 0);
    EXPECT_GT(totals.switches, 0);
    EXPECT_GT(totals.idles, 0);
    ASSERT_GE(between.size(), 2u);
    for (std::size_t i = 0; i < between.size(); ++i) {
        SCOPED_TRACE("before level " + std::to_string(i + 1));
        EXPECT_EQ(between[i].liveObjects, between[i].inScenes) << "an object outside every scene";
        EXPECT_EQ(between[i].routines, 0u);
        EXPECT_EQ(between[i].tweens, 0u);
        // The persistent objects a level brings in are all there after the first one.
        if (i >= 1) {
            EXPECT_EQ(between[i].outsidePools, between[1].outsidePools);
        }
    }
}

TEST_F(AutoplaySoak, AnObjectALevelLeavesBehindFailsTheRun) {
    SimOptions options;
    options.seed = 4;
    std::ostringstream out;
    std::ostringstream err;
    AutoPlayer player(host, options, out, err);
    int levelsEnded = 0;
    player.onLevelEnd = [&](const LevelReport&, const EngineFigures&, const EngineFigures&) {
        // What a level object kept alive across the scene change would look like.
        if (++levelsEnded == 2) Engine::DontDestroyOnLoad(Engine::CreateGameObject("Leftover"));
    };
    EXPECT_EQ(player.Run(4), Tools::Sim::kExitRuleBroken);
    EXPECT_NE(err.str().find("before level"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("objects outside the pools, against"), std::string::npos) << err.str();
    EXPECT_EQ(player.totals().played, 4) << "the run plays on and fails at its end";
}

// The level lines give what the store in the data folder holds, read back; a run whose progress the
// store could not keep fails with its own status.
class AutoplayProgressStore : public ::testing::Test {
protected:
    std::string StoreFile() const { return dir.File("store.sqlite3"); }
    // The values a restart would read.
    std::map<std::string, int> Stored() const {
        const auto store = Platform::SqliteStore::Open(StoreFile());
        return {{"next_level", store->GetInt("next_level")},
                {"lives", store->GetInt("num_lives")},
                {"coins", store->GetInt("num_coins")}};
    }
    static std::map<std::string, int> Reported(const LevelLine& line) {
        return {{"next_level", line.values.at("next_level")},
                {"lives", line.values.at("lives")},
                {"coins", line.values.at("coins")}};
    }
    static LevelLine LastLevelLine(const AutoplayRun& run) {
        const std::vector<std::string> lines = Lines(run.out);
        return lines.size() < 2 ? LevelLine{} : ParseLevelLine(lines[lines.size() - 2]);
    }

    StoreTests::TempDir dir;
};

TEST_F(AutoplayProgressStore, TheDiskFillingDuringPlayFailsTheRunAndLinesGiveWhatWasKept) {
    const AutoplayRun before =
        Autoplay({"--autoplay", "4", "--seed", "3", "--data-dir", dir.Path().string()});
    ASSERT_EQ(before.exitCode, 0) << before.err;
    const std::map<std::string, int> kept = Stored();

    const std::string failures = StoreTests::RunInChild([&](const StoreTests::ChildCheck& check) {
        // Room for the log's index and a few commits, then the disk is full.
        StoreTests::LimitFileSize(40 * 1024);
        const AutoplayRun full =
            Autoplay({"--autoplay", "8", "--seed", "5", "--data-dir", dir.Path().string()});
        StoreTests::LimitFileSize(RLIM_INFINITY);
        check(full.exitCode == Tools::Sim::kExitProgressNotSaved,
              "the run fails as one whose progress was lost");
        check(full.err.find("progress was not saved") != std::string::npos, "and says so");
        check(Reported(LastLevelLine(full)) == Stored(), "the last line gives what the store holds");
    });
    EXPECT_EQ(failures, "");
    const std::map<std::string, int> after = Stored();
    EXPECT_GE(after.at("next_level"), kept.at("next_level")) << "nothing kept before is lost";
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
    }
}

TEST_F(AutoplayProgressStore, ADataFolderThatCannotBeMadeFailsTheRun) {
    std::ofstream(dir.File("plain-file")) << "not a folder";
    const AutoplayRun run = Autoplay({"--autoplay", "1", "--data-dir", dir.File("plain-file") + "/data"});
    EXPECT_EQ(run.exitCode, Tools::Sim::kExitProgressNotSaved) << run.err;
    EXPECT_NE(run.err.find("progress was not saved"), std::string::npos) << run.err;
}

// Another process holds the write lock for the first part of the run: play never waits on it, and
// the writes land once it is gone, so the run ends with the store a run without the lock leaves.
TEST_F(AutoplayProgressStore, ALockHeldByAnotherProcessDelaysTheWritesButLosesNone) {
    const StoreTests::TempDir twin;
    for (const fs::path& folder : {dir.Path(), twin.Path()}) {
        ASSERT_EQ(Autoplay({"--autoplay", "1", "--data-dir", folder.string()}).exitCode, 0);
    }
    const AutoplayRun free = Autoplay({"--autoplay", "4", "--seed", "9", "--data-dir", twin.Path().string()});
    ASSERT_EQ(free.exitCode, 0) << free.err;
    const auto twinStore = Platform::SqliteStore::Open(twin.File("store.sqlite3"));

    const StoreTests::LockHolder holder(StoreFile(), 700);
    ASSERT_TRUE(holder.Holding());
    const AutoplayRun locked =
        Autoplay({"--autoplay", "4", "--seed", "9", "--data-dir", dir.Path().string()});
    EXPECT_EQ(locked.exitCode, 0) << locked.err;
    EXPECT_EQ(Stored(), (std::map<std::string, int>{{"next_level", twinStore->GetInt("next_level")},
                                                    {"lives", twinStore->GetInt("num_lives")},
                                                    {"coins", twinStore->GetInt("num_coins")}}));
    // A line never gives more than the store held when it was printed.
    EXPECT_LE(LastLevelLine(locked).values.at("next_level"), LastLevelLine(free).values.at("next_level"));
}

}  // namespace
}  // namespace Lumora::Tests
