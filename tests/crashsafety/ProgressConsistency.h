#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/common/Level.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/MemoryStore.h"

namespace Lumora::CrashSafetyTests {

// What progress is checked against: the levels in order (level N at N - 1) and the lives maximum.
struct ProgressRules {
    std::vector<Game::Common::Level> levels;
    int maxLives = 0;
};

// The shipped levels and configuration, read through the resources root in use.
ProgressRules LoadShippedRules();

// Whether the stored progress could have come from play, as a store left by a crash must: every level
// below "next_level" was won and holds the stars its best score earns; no level at or above it holds a
// result; the lives are within 0..max, and below max a readable deadline brings the next one back;
// the coins are not negative. Lives and coins may still be absent before the first run's defaults, but
// not once a level was won. The progress reset breaks the stars rule on purpose and is not covered.
// Gives every rule broken; empty when consistent.
std::vector<std::string> CheckProgressConsistency(const Engine::KeyValueStore& store,
                                                  const ProgressRules& rules);
// The same for each state in turn; each problem names its state's place in the list.
std::vector<std::string> CheckEveryState(const std::vector<Engine::MemoryStore>& states,
                                         const ProgressRules& rules);

// One end of a level the game reported, once its writes were kept.
struct ReportedLevelEnd {
    int level = 0;
    bool won = false;
    int score = 0;
    int stars = 0;
    int nextLevel = 0;
    int lives = 0;
    int coins = 0;
};

// "level 3 won moves 14 score 4520 stars 2 next_level 4 lives 5 coins 120" as lumora-sim prints it
// for each level it played; nothing for any other line.
std::optional<ReportedLevelEnd> ParseReportedLevelEnd(std::string_view line);

// Whether everything reported is still in the store or was replaced by a value later play can make:
// "next_level" and each won level's best stars and score never fall below what was reported. After
// the last report at most one more level was under way: it may have spent coins and lost one life, and
// only a win could have granted coins.
std::vector<std::string> CheckReportedProgressKept(const Engine::KeyValueStore& store,
                                                   const std::vector<ReportedLevelEnd>& reported);

}  // namespace Lumora::CrashSafetyTests
