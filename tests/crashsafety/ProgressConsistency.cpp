/*
 * Judges stored progress by reading raw keys from a store and collecting a sentence for each
 * broken rule instead of stopping at the first. One path checks that a store agrees with itself,
 * given the levels and the lives maximum, and can do so for a whole list of crash states. The
 * other parses level-end lines printed by the game and checks that a store still holds at least
 * what they reported. Both treat a missing key as a meaningful case, not as an error in itself.
 */
#include "tests/crashsafety/ProgressConsistency.h"

#include <climits>
#include <optional>
#include <sstream>

#include "core/FileUtils.h"
#include "game/common/GameConfiguration.h"
#include "game/common/LevelResult.h"
#include "game/common/StoredFormats.h"
#include "platform/engine/Resources.h"

namespace Lumora::CrashSafetyTests {
namespace {

using Game::Common::Level;

// The integer under `key`; nothing when absent. A value of the other kind is a problem of its own.
std::optional<int> ReadInt(const Engine::KeyValueStore& store, const std::string& key,
                           std::vector<std::string>& problems) {
    if (!store.HasKey(key)) return std::nullopt;
    // Two different defaults tell a number from text: a stored number comes back the same both
    // times, while text gives back whichever default was passed. A stored INT_MIN is still taken
    // as a number, since the second call returns it again instead of INT_MAX.
    const int low = store.GetInt(key, INT_MIN);
    if (low == INT_MIN && store.GetInt(key, INT_MAX) == INT_MAX) {
        problems.push_back("\"" + key + "\" holds text, not a number");
        return std::nullopt;
    }
    return low;
}

std::string LevelKey(const char* prefix, int level) {
    return prefix + std::to_string(level);
}

void CheckLevels(const Engine::KeyValueStore& store, const ProgressRules& rules, int newest,
                 std::vector<std::string>& problems) {
    const int count = static_cast<int>(rules.levels.size());
    // Goes one past the last level, so that a result stored for a level that does not exist is
    // noticed. With three levels and "next_level" 4, level 4 must hold nothing.
    for (int number = 1; number <= count + 1; ++number) {
        const std::string starsKey = LevelKey("level_stars_", number);
        const std::string scoreKey = LevelKey("level_score_", number);
        const std::optional<int> stars = ReadInt(store, starsKey, problems);
        const std::optional<int> score = ReadInt(store, scoreKey, problems);
        const std::string name = "level " + std::to_string(number);
        if (number >= newest) {
            if (stars || score) problems.push_back(name + " is not won yet but holds a result");
            continue;
        }
        if (!score) {
            problems.push_back(name + " lies below \"next_level\" " + std::to_string(newest) +
                               " but holds no best score");
            continue;
        }
        // Missing stars are no problem here: a win below the first threshold stores a score but no
        // stars.
        if (stars && (*stars < 0 || *stars > 3))
            problems.push_back(name + " holds " + std::to_string(*stars) + " stars");
        // The extra number past the last level has no thresholds to compare with, and would index
        // beyond the list.
        if (number > count) continue;
        const int earned =
            Game::Common::StarsForScore(rules.levels[static_cast<std::size_t>(number - 1)], *score);
        // Missing stars count as 0. With a first threshold of 1000, a best score of 700 and no
        // stars agree, while 1200 and no stars are reported because that score earns one.
        if (stars.value_or(0) != earned) {
            problems.push_back(name + " holds " + std::to_string(stars.value_or(0)) +
                               " stars but its best score " + std::to_string(*score) + " earns " +
                               std::to_string(earned));
        }
    }
}

void CheckLivesAndCoins(const Engine::KeyValueStore& store, const ProgressRules& rules, bool played,
                        std::vector<std::string>& problems) {
    const std::optional<int> lives = ReadInt(store, "num_lives", problems);
    const std::optional<int> coins = ReadInt(store, "num_coins", problems);
    // Before the first win either value may be absent, as a crash can fall between the first run's
    // writes.
    if (played && (!lives || !coins))
        problems.push_back("a level was won but lives or coins were never stored");
    if (lives && (*lives < 0 || *lives > rules.maxLives)) {
        problems.push_back("lives " + std::to_string(*lives) + " outside 0.." +
                           std::to_string(rules.maxLives));
    }
    if (lives && *lives < rules.maxLives) {
        // Only that the deadline can be parsed matters. One already in the past is accepted, since
        // a restart then grants the lives that are due.
        const bool readable =
            store.HasKey("next_life_time") &&
            Game::Common::StoredFormats::ParseMarkedTickText(store.GetString("next_life_time"));
        if (!readable) {
            problems.push_back("lives " + std::to_string(*lives) +
                               " are below the maximum with no deadline for the next one");
        }
    }
    if (coins && *coins < 0) problems.push_back("coins " + std::to_string(*coins) + " below 0");
}

}  // namespace

ProgressRules LoadShippedRules() {
    ProgressRules rules;
    // Stops at the first missing or unreadable level, because skipping one would shift the later
    // levels away from their place at N - 1.
    for (int number = 1; Engine::Resources::Exists(Level::ResourcePath(number)); ++number) {
        auto level = Core::FileUtils::LoadJsonFile<Level>(Level::ResourcePath(number));
        if (!level) break;
        rules.levels.push_back(std::move(level).Value());
    }
    auto config = Core::FileUtils::LoadJsonFile<Game::Common::GameConfiguration>(
        Game::Common::GameConfiguration::ResourcePath);
    // Without a readable configuration the maximum stays 0, so a store with any lives is then
    // reported.
    if (config) rules.maxLives = config.Value().maxLives;
    return rules;
}

std::vector<std::string> CheckProgressConsistency(const Engine::KeyValueStore& store,
                                                  const ProgressRules& rules) {
    std::vector<std::string> problems;
    // An absent key counts as 0, and so does one holding text, which ReadInt has already reported.
    const int nextLevel = ReadInt(store, "next_level", problems).value_or(0);
    const int count = static_cast<int>(rules.levels.size());
    // One past the last level is valid: it is the value once every level is won, so three levels
    // allow 0 to 4.
    if (nextLevel < 0 || nextLevel > count + 1) {
        problems.push_back("\"next_level\" " + std::to_string(nextLevel) + " outside 0.." +
                           std::to_string(count + 1));
    }
    // With nothing won yet, level 1 is the newest. A value above 1 therefore means that at least
    // one level was won, which is what the wallet check is told.
    const int newest = nextLevel < 1 ? 1 : nextLevel;
    CheckLevels(store, rules, newest, problems);
    CheckLivesAndCoins(store, rules, newest > 1, problems);
    return problems;
}

std::vector<std::string> CheckEveryState(const std::vector<Engine::MemoryStore>& states,
                                         const ProgressRules& rules) {
    std::vector<std::string> problems;
    for (std::size_t i = 0; i < states.size(); ++i) {
        for (const std::string& problem : CheckProgressConsistency(states[i], rules)) {
            problems.push_back("state " + std::to_string(i) + ": " + problem);
        }
    }
    return problems;
}

std::optional<ReportedLevelEnd> ParseReportedLevelEnd(std::string_view line) {
    std::istringstream words{std::string(line)};
    std::string head;
    std::string result;
    ReportedLevelEnd end;
    if (!(words >> head >> end.level >> result) || head != "level" || (result != "won" && result != "lost")) {
        return std::nullopt;
    }
    end.won = result == "won";
    const std::pair<const char*, int*> fields[] = {{"score", &end.score},
                                                   {"stars", &end.stars},
                                                   {"next_level", &end.nextLevel},
                                                   {"lives", &end.lives},
                                                   {"coins", &end.coins}};
    int found = 0;
    std::string name;
    long long value = 0;
    // The rest of the line is read as name and number pairs. A name not in the table, such as
    // "moves", is read and passed over, so the order of the fields does not matter.
    while (words >> name >> value) {
        for (const auto& [field, target] : fields) {
            if (name == field) {
                *target = static_cast<int>(value);
                ++found;
            }
        }
    }
    // A clean line stops the loop at its end. In "score 45x0 stars 2" the number stops at 45, "x0"
    // becomes a name and "stars" is no number, so reading fails midway and the line is rejected.
    // The count catches a line that ends early.
    if (!words.eof() || found != static_cast<int>(std::size(fields))) return std::nullopt;
    return end;
}

std::vector<std::string> CheckReportedProgressKept(const Engine::KeyValueStore& store,
                                                   const std::vector<ReportedLevelEnd>& reported) {
    std::vector<std::string> problems;
    // Missing keys read as 0 in this function, so a lost value shows up as one that fell.
    const int nextLevel = store.GetInt("next_level");
    for (const ReportedLevelEnd& end : reported) {
        const std::string name = "level " + std::to_string(end.level);
        if (nextLevel < end.nextLevel) {
            problems.push_back("\"next_level\" " + std::to_string(nextLevel) + " fell below the " +
                               std::to_string(end.nextLevel) + " reported after " + name);
        }
        // A lost attempt's score is not a stored best, so nothing of it has to be kept.
        if (!end.won) continue;
        const int stars = store.GetInt(LevelKey("level_stars_", end.level));
        const int score = store.GetInt(LevelKey("level_score_", end.level));
        if (stars < end.stars) {
            problems.push_back(name + " holds " + std::to_string(stars) + " stars, fewer than the " +
                               std::to_string(end.stars) + " reported");
        }
        if (score < end.score) {
            problems.push_back(name + " holds a best score of " + std::to_string(score) + ", below the " +
                               std::to_string(end.score) + " reported");
        }
    }
    // Lives and coins go up and down in play, so only the last report can bound them; with no
    // report there is none to take.
    if (reported.empty()) return problems;
    const ReportedLevelEnd& last = reported.back();
    const int lives = store.GetInt("num_lives");
    const int coins = store.GetInt("num_coins");
    // The level under way at the kill may have cost one life: after 4 reported, 3 passes and 2
    // does not. More lives are fine, as time or a refill brings them.
    if (lives < last.lives - 1) {
        problems.push_back("lives " + std::to_string(lives) +
                           " fell by more than one level's loss from the " + std::to_string(last.lives) +
                           " reported last");
    }
    // A higher "next_level" is the sign of a win since. After 120 coins at "next_level" 3, a store
    // with 150 is reported at 3 but accepted at 4.
    if (coins > last.coins && nextLevel <= last.nextLevel) {
        problems.push_back("coins " + std::to_string(coins) + " rose above the " +
                           std::to_string(last.coins) + " reported last without a win since");
    }
    return problems;
}

}  // namespace Lumora::CrashSafetyTests
