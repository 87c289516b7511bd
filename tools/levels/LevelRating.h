#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/levels/LevelFiles.h"
#include "tools/levels/Manifest.h"

namespace Lumora::Tools::Levels {

class LevelStage;

// The seed of one play, from the rating's seed, the level and the play alone: a level rates the same
// whatever range of levels it is rated in.
std::uint64_t PlaySeed(std::uint64_t seed, int level, int play);

struct PlayOutcome {
    bool won = false;
    // Moves, or seconds on a time level, left when the goals were met.
    int left = 0;
    int stars = 0;
    // The player ran out of things to do before the level ended (it counts as lost).
    bool stalled = false;
};

// Plays the level once with the goal-aware player through the real rules and the level scene: no
// boosters and no extra moves, won or lost as the scene decides. Nothing, with `error`, when the level
// does not load or its board never comes to rest.
std::optional<PlayOutcome> PlayLevelOnce(LevelStage& stage, const LevelFile& level, std::uint64_t seed,
                                         std::string& error);

// Called after each play: plays done and plays in all.
using RatingProgress = std::function<void(int done, int total)>;

// Plays each level `plays` times. Nothing, with `error` naming the level and play, when one fails.
std::optional<std::vector<MeasuredFigures>> RateLevels(LevelStage& stage,
                                                       const std::vector<LevelFile>& levels, int plays,
                                                       std::uint64_t seed, const RatingProgress& progress,
                                                       std::string& error);

}  // namespace Lumora::Tools::Levels
