#pragma once

#include <array>
#include <optional>

#include "game/common/LevelEnums.h"

namespace Lumora::Game::Common {

// The map announces each booster once the player reaches its level; levels before it must not
// offer the booster, or a player would meet it unexplained.
struct BoosterAnnouncement {
    int level = 0;
    BoosterType booster = BoosterType::Lollipop;
};

inline constexpr std::array<BoosterAnnouncement, 4> kBoosterAnnouncements = {{
    {6, BoosterType::Lollipop},
    {8, BoosterType::Bomb},
    {10, BoosterType::Switch},
    {12, BoosterType::ColorBomb},
}};

// The stored notices number the boosters 1 to 4 in BoosterType order.
constexpr int BoosterNumber(BoosterType booster) {
    return static_cast<int>(booster) + 1;
}

static_assert(
    [] {
        for (std::size_t i = 0; i < kBoosterAnnouncements.size(); ++i) {
            if (BoosterNumber(kBoosterAnnouncements[i].booster) != static_cast<int>(i) + 1) return false;
        }
        return true;
    }(),
    "the announcements are listed in booster-number order");

// The booster the map announces when `nextLevel` is the newest open level; nothing for other levels.
constexpr std::optional<BoosterType> BoosterAnnouncedAt(int nextLevel) {
    for (const BoosterAnnouncement& announcement : kBoosterAnnouncements) {
        if (announcement.level == nextLevel) return announcement.booster;
    }
    return std::nullopt;
}

// The first level that may offer the booster.
constexpr int AnnouncementLevel(BoosterType booster) {
    for (const BoosterAnnouncement& announcement : kBoosterAnnouncements) {
        if (announcement.booster == booster) return announcement.level;
    }
    return 0;
}

}  // namespace Lumora::Game::Common
