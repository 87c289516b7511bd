#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/LoadResult.h"
#include "game/common/LevelEnums.h"
#include "game/common/ResolutionOverride.h"
#include "game/common/RewardItem.h"
#include "game/common/ScoreOverride.h"
#include "platform/engine/BoundedFile.h"

namespace Lumora::Game::Common {

class JsonFields;

// The game's global tuning, read from the "game_configuration" resource. The defaults below stand
// for every key the file omits.
class GameConfiguration {
public:
    static constexpr std::string_view TypeName = "Lumora.Game.Common.GameConfiguration";
    // The shipped file is a few kilobytes; this leaves room for long reward tables.
    static constexpr Engine::FileLimit kFileLimit{"a configuration file", 1u << 20};
    static constexpr std::string_view ResourcePath = "game_configuration";

    GameConfiguration();

    static Core::LoadResult<GameConfiguration> FromJsonText(std::string_view text,
                                                            std::string_view resourceName);
    // The same, parsed only when the text differs from the last one read: every level a process
    // loads reads the same file, and a copy costs far less than reading the document again.
    static Core::LoadResult<GameConfiguration> FromSameJsonText(std::string_view text,
                                                                std::string_view resourceName);
    void Describe(JsonFields& fields);

    // Score of a piece of the given category; nothing (a piece of no category) scores the default.
    // The first matching TileScore wins.
    int GetTileScore(std::optional<TileScoreType> category) const;
    int GetTileScore(TileScoreType category) const { return GetTileScore(std::optional(category)); }
    // The first matching ElementScore wins.
    int GetElementScore(ElementType element) const;

    // The first override whose size matches exactly wins; no tolerance, no rotation.
    float GetZoomLevel(int screenWidth, int screenHeight) const;
    float GetCanvasScalingMatch(int screenWidth, int screenHeight) const;

    std::int32_t maxLives = 0;
    std::int32_t timeToNextLife = 0;
    std::int32_t livesRefillCost = 0;
    std::int32_t initialCoins = 0;
    std::int32_t numExtraMoves = 0;
    std::int32_t extraMovesCost = 0;
    std::int32_t numExtraTime = 0;
    std::int32_t extraTimeCost = 0;
    std::int32_t defaultTileScore = 0;
    // A null entry in the file stays null and is skipped by the score lookups.
    ScoreOverrides scoreOverrides;
    std::map<BoosterType, std::int32_t> ingameBoosterAmount;
    std::map<BoosterType, std::int32_t> ingameBoosterCost;
    float defaultZoomLevel = 0;
    float defaultCanvasScalingMatch = 0;
    std::vector<ResolutionOverride> resolutionOverrides;
    std::int32_t rewardedAdCoins = 0;
    std::vector<DailyBonusItem> dailyBonus;
    std::int32_t spinWheelCost = 0;
    std::int32_t spinWheelCostIncrement = 0;
    std::vector<SpinWheelItem> spinWheelItems;

private:
    const ResolutionOverride* FindResolutionOverride(int screenWidth, int screenHeight) const;
};

}  // namespace Lumora::Game::Common
