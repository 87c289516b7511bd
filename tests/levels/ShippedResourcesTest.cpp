/*
 * Loads the real game resources from the source tree and checks that they make sense as game data,
 * not just as valid JSON. The fixture redirects the engine's resource root for each test, and the
 * file loader then resolves the same resource paths that the records provide. Levels are found by
 * listing the folder, so an added level is checked without a change here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

#include "core/FileUtils.h"
#include "game/common/GameConfiguration.h"
#include "game/common/Level.h"
#include "platform/engine/Resources.h"

namespace Lumora::Game::Common {
namespace {

class ShippedResourcesTest : public testing::Test {
protected:
    void SetUp() override {
        // The root is global, so the old value must be saved before it is replaced. TearDown puts
        // it back for tests that run later in the same process.
        previousRoot_ = Engine::Resources::Root();
        Engine::Resources::SetRoot(std::string(LUMORA_SOURCE_DIR) + "/resources");
    }
    void TearDown() override { Engine::Resources::SetRoot(previousRoot_); }

    static std::vector<int> ShippedLevelNumbers() {
        std::vector<int> numbers;
        for (const auto& entry :
             std::filesystem::directory_iterator(std::string(LUMORA_SOURCE_DIR) + "/resources/Levels")) {
            // The folder also holds the campaign's manifest; a level file is named by its number alone.
            const std::string stem = entry.path().stem().string();
            // The test for an empty stem is needed because all_of is true for an empty range, and
            // std::stoi would then throw. The lambda takes unsigned char because isdigit is
            // undefined for negative values.
            if (entry.path().extension() == ".json" && !stem.empty() &&
                std::ranges::all_of(stem, [](unsigned char c) { return std::isdigit(c) != 0; }))
                numbers.push_back(std::stoi(stem));
        }
        // Directory order is unspecified, and the caller takes the last number as the highest.
        std::ranges::sort(numbers);
        return numbers;
    }

private:
    std::string previousRoot_;
};

TEST_F(ShippedResourcesTest, EveryLevelLoadsAndIsPlayable) {
    const auto numbers = ShippedLevelNumbers();
    // The campaign: levels 1 to at least 60, none missing.
    ASSERT_GE(numbers.size(), 60u);
    // With distinct numbers starting at 1, the highest equals the count only if there is no gap:
    // 1, 2, 4 would give 4 against 3.
    EXPECT_EQ(numbers.back(), static_cast<int>(numbers.size()));
    for (int number : numbers) {
        const std::string path = Level::ResourcePath(number);
        SCOPED_TRACE(path);
        const auto result = Core::FileUtils::LoadJsonFile<Level>(path);
        ASSERT_TRUE(result.HasValue()) << result.Error();
        const Level& level = result.Value();
        EXPECT_EQ(level.id, number);
        // Tiles are one flat list with an entry for each cell, holes included.
        EXPECT_EQ(level.tiles.size(), static_cast<std::size_t>(level.width * level.height));
        EXPECT_GE(level.availableColors.size(), 3u);
        EXPECT_FALSE(level.goals.empty());
        EXPECT_GT(level.limit, 0);
        EXPECT_TRUE(level.score1 <= level.score2 && level.score2 <= level.score3);
        // Only the presence of the key matters here; the booster may be switched off.
        ForEachEnum<BoosterType>([&](BoosterType booster) {
            EXPECT_TRUE(level.availableBoosters.contains(booster)) << ToString(booster);
        });
        for (const auto& tile : level.tiles) {
            if (const auto* candy = dynamic_cast<const CandyTile*>(tile.get())) {
                const auto color = ColorOf(candy->type);
                // Candies without a fixed colour are skipped. A coloured one must use a colour
                // that the level lists.
                if (color) {
                    EXPECT_NE(std::ranges::find(level.availableColors, *color), level.availableColors.end());
                }
            }
        }
    }
}

TEST_F(ShippedResourcesTest, ConfigurationLoadsWithAFullWheelAndWeek) {
    ASSERT_TRUE(Core::FileUtils::FileExists(GameConfiguration::ResourcePath));
    const auto result = Core::FileUtils::LoadJsonFile<GameConfiguration>(GameConfiguration::ResourcePath);
    ASSERT_TRUE(result.HasValue()) << result.Error();
    const GameConfiguration& config = result.Value();
    EXPECT_GT(config.maxLives, 0);
    EXPECT_GT(config.defaultZoomLevel, 0.0f);
    EXPECT_EQ(config.dailyBonus.size(), 7u);
    EXPECT_EQ(config.spinWheelItems.size(), 8u);
    ForEachEnum<TileScoreType>([&](TileScoreType type) {
        // A score equal to the default cannot be told from a missing override, so each type needs
        // an override with a different value.
        EXPECT_NE(config.GetTileScore(type), config.defaultTileScore) << ToString(type);
    });
}

TEST_F(ShippedResourcesTest, MissingLevelFailsWithItsPath) {
    EXPECT_FALSE(Core::FileUtils::FileExists("Levels/9999"));
    const auto result = Core::FileUtils::LoadJsonFile<Level>("Levels/9999");
    ASSERT_FALSE(result.HasValue());
    EXPECT_EQ(result.Error(), "Levels/9999: resource not found");
}

}  // namespace
}  // namespace Lumora::Game::Common
