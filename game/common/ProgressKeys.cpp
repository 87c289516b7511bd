/*
 * Builds the stored keys whose names carry a number, so each level and each booster has its own
 * entry, which reads 0 until something is stored.
 */
#include "game/common/ProgressKeys.h"

#include <algorithm>
#include <string>

namespace Lumora::Game::Common {

IntKey LevelKeys::LevelStars(int level) {
    return {"level_stars_" + std::to_string(level), 0};
}

IntKey LevelKeys::LevelScore(int level) {
    return {"level_score_" + std::to_string(level), 0};
}

int LevelKeys::NewestOpenLevel() {
    return std::max(1, NextLevel.Get());
}

IntKey BoosterKeys::NumBoosters(BoosterType type) {
    // The name holds the enum's number, so renumbering BoosterType would detach the stored counts.
    return {"num_boosters_" + std::to_string(static_cast<int>(type)), 0};
}

IntKey BoosterKeys::BoosterUnlock(int boosterNumber) {
    return {"Booster" + std::to_string(boosterNumber) + "Unlock", 0};
}

}  // namespace Lumora::Game::Common
