/*
 * Builds the game's tuning with defaults, fills it from JSON and answers lookups on the result.
 * The constructor sets booster and reward defaults before parsing, and Describe ties each member
 * to its JSON key. FromSameJsonText puts a mutex-guarded, process-wide cache of the last good
 * parse in front of FromJsonText. The getters scan the override lists in stored order and fall
 * back to a default, so the order of entries in the file decides between duplicates.
 */
#include "game/common/GameConfiguration.h"

#include <algorithm>
#include <mutex>
#include <span>
#include <string>

#include "game/common/JsonFields.h"

namespace Lumora::Game::Common {

namespace {

constexpr std::int32_t kDefaultBoosterAmount = 1;
constexpr std::int32_t kDefaultBoosterCost = 100;

// The daily bonus rows; the wheel has the same rows and one more.
constexpr std::array<RewardItem, 7> kDefaultDailyBonus = {{
    {DailyBonusType::Coins1, 10},
    {DailyBonusType::Coins2, 20},
    {DailyBonusType::Coins3, 30},
    {DailyBonusType::Coins3, 40},
    {DailyBonusType::Coins4, 50},
    {DailyBonusType::Coins5, 100},
    {DailyBonusType::Coins6, 300},
}};
constexpr RewardItem kExtraDefaultSpinWheelItem = {DailyBonusType::Coins6, 500};

// Wraps each plain reward in the list's own item type, so one table can fill both the daily bonus
// and the wheel. It appends and does not clear, so calling it twice on a list would double the
// rows.
template <class Item>
void AppendRewards(std::vector<Item>& items, std::span<const RewardItem> rewards) {
    for (const RewardItem& reward : rewards) items.push_back(Item{reward});
}

// Returns the first entry that is of type Override and satisfies matches, or null. The list mixes
// score kinds, and the dynamic_cast passes over the other kinds. It also gives null for a null
// entry, so those need no check of their own. The pointer is borrowed from the list.
template <class Override>
const Override* FindFirst(const std::vector<std::unique_ptr<ScoreOverride>>& overrides, auto matches) {
    for (const auto& entry : overrides) {
        const auto* candidate = dynamic_cast<const Override*>(entry.get());
        if (candidate != nullptr && matches(*candidate)) return candidate;
    }
    return nullptr;
}

}  // namespace

GameConfiguration::GameConfiguration() {
    // Every booster type gets an entry in both maps, here an amount of 1 and a cost of 100.
    ForEachEnum<BoosterType>([this](BoosterType booster) {
        ingameBoosterAmount[booster] = kDefaultBoosterAmount;
        ingameBoosterCost[booster] = kDefaultBoosterCost;
    });
    AppendRewards(dailyBonus, kDefaultDailyBonus);
    // The wheel starts with the same seven rows, and the extra 500-coin row below makes eight.
    AppendRewards(spinWheelItems, kDefaultDailyBonus);
    spinWheelItems.push_back(SpinWheelItem{kExtraDefaultSpinWheelItem});
}

Core::LoadResult<GameConfiguration> GameConfiguration::FromJsonText(std::string_view text,
                                                                    std::string_view resourceName) {
    return Common::FromJsonText<GameConfiguration>(text, resourceName);
}

Core::LoadResult<GameConfiguration> GameConfiguration::FromSameJsonText(std::string_view text,
                                                                        std::string_view resourceName) {
    // Guarded: nothing ties setting a board up to one thread.
    static std::mutex mutex;
    static std::string lastText;
    static std::optional<GameConfiguration> last;
    // Held through the parse as well, so a second caller with the same text waits and then takes
    // the cached copy.
    std::lock_guard lock(mutex);
    // last is tested first because nothing is stored until a parse has succeeded. Only the text is
    // compared; resourceName plays no part in a hit.
    if (last && text == lastText) return Core::LoadResult<GameConfiguration>::Success(*last);
    auto loaded = FromJsonText(text, resourceName);
    // A failed parse leaves the previous configuration and its text in place, and the failure
    // itself is returned but not remembered, so the same bad text is parsed again next time.
    if (loaded) {
        last = loaded.Value();
        lastText = text;
    }
    return loaded;
}

void GameConfiguration::Describe(JsonFields& fields) {
    fields.Field("maxLives", maxLives);
    fields.Field("timeToNextLife", timeToNextLife);
    fields.Field("livesRefillCost", livesRefillCost);
    fields.Field("initialCoins", initialCoins);
    fields.Field("numExtraMoves", numExtraMoves);
    fields.Field("extraMovesCost", extraMovesCost);
    fields.Field("numExtraTime", numExtraTime);
    fields.Field("extraTimeCost", extraTimeCost);
    fields.Field("defaultTileScore", defaultTileScore);
    fields.Field("scoreOverrides", scoreOverrides, NullEntry::Keep);
    fields.Field("ingameBoosterAmount", ingameBoosterAmount);
    fields.Field("ingameBoosterCost", ingameBoosterCost);
    fields.Field("defaultZoomLevel", defaultZoomLevel);
    fields.Field("defaultCanvasScalingMatch", defaultCanvasScalingMatch);
    fields.Field("resolutionOverrides", resolutionOverrides);
    fields.Field("rewardedAdCoins", rewardedAdCoins);
    fields.Field("dailyBonus", dailyBonus);
    fields.Field("spinWheelCost", spinWheelCost);
    fields.Field("spinWheelCostIncrement", spinWheelCostIncrement);
    fields.Field("spinWheelItems", spinWheelItems);
}

int GameConfiguration::GetTileScore(std::optional<TileScoreType> category) const {
    if (!category) return defaultTileScore;
    const auto* found =
        FindFirst<TileScore>(scoreOverrides, [&](const TileScore& entry) { return entry.type == *category; });
    return found != nullptr ? found->score : defaultTileScore;
}

// Elements have no default of their own: with no matching ElementScore they score
// defaultTileScore, as tiles do.
int GameConfiguration::GetElementScore(ElementType element) const {
    const auto* found = FindFirst<ElementScore>(
        scoreOverrides, [&](const ElementScore& entry) { return entry.type == element; });
    return found != nullptr ? found->score : defaultTileScore;
}

// The result points into resolutionOverrides, so it holds only until that vector changes. Null
// means no entry matched.
const ResolutionOverride* GameConfiguration::FindResolutionOverride(int screenWidth, int screenHeight) const {
    const auto it = std::ranges::find_if(resolutionOverrides, [&](const ResolutionOverride& entry) {
        return entry.Matches(screenWidth, screenHeight);
    });
    return it != resolutionOverrides.end() ? &*it : nullptr;
}

float GameConfiguration::GetZoomLevel(int screenWidth, int screenHeight) const {
    const auto* match = FindResolutionOverride(screenWidth, screenHeight);
    // A matching entry's value is used as it stands, so a zoomLevel of 0 there does not fall back
    // to the default.
    return match != nullptr ? match->zoomLevel : defaultZoomLevel;
}

float GameConfiguration::GetCanvasScalingMatch(int screenWidth, int screenHeight) const {
    const auto* match = FindResolutionOverride(screenWidth, screenHeight);
    return match != nullptr ? match->canvasScalingMatch : defaultCanvasScalingMatch;
}

}  // namespace Lumora::Game::Common
