#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/LoadResult.h"
#include "game/common/Goal.h"
#include "game/common/LevelEnums.h"
#include "game/common/LevelTile.h"
#include "platform/engine/BoundedFile.h"

namespace Lumora::Game::Common {

class JsonFields;

// One level as shipped in "Levels/<number>". Loaded afresh for every play: the board writes live
// cell state back into tiles, so a record is never shared between two plays.
class Level {
public:
    static constexpr std::string_view TypeName = "Lumora.Game.Common.Level";
    // A board of kMaxSide x kMaxSide cells, every entry written out in full, fits well within it.
    static constexpr Engine::FileLimit kFileLimit{"a level file", 4u << 20};
    // Far beyond any board a phone shows, yet small enough that set-up stays quick: a larger board
    // is refused before any of its cells is read.
    static constexpr std::int32_t kMaxSide = 100;

    // The resource path of a level: "Levels/7".
    static std::string ResourcePath(int levelNumber);
    static Core::LoadResult<Level> FromJsonText(std::string_view text, std::string_view resourceName);
    void Describe(JsonFields& fields);

    std::int32_t id = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    // Row-major, x + y * width; a null entry in the file becomes a bare LevelTile.
    std::vector<std::unique_ptr<LevelTile>> tiles;
    LimitType limitType = LimitType::Moves;
    std::int32_t limit = 0;
    std::vector<std::unique_ptr<Goal>> goals;
    std::vector<CandyColor> availableColors;
    std::int32_t score1 = 0;
    std::int32_t score2 = 0;
    std::int32_t score3 = 0;
    bool awardSpecialCandies = false;
    AwardedSpecialCandyType awardedSpecialCandyType = AwardedSpecialCandyType::Striped;
    std::int32_t collectableChance = 0;
    std::map<BoosterType, bool> availableBoosters;
};

}  // namespace Lumora::Game::Common
