/*
 * Loads game configurations from JSON text and checks the answers they give for scores, zoom and
 * canvas scaling, along with built-in defaults and failed loads. Score and resolution overrides
 * are lists searched from the front, with a default when nothing matches, so most tests put
 * competing entries in a chosen order. Small helpers build the override entries, and LoadConfig
 * unwraps the result for tests that expect a good file. FromSameJsonText differs from the plain
 * load by reusing an earlier read, so its test depends on the order of its calls.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/common/GameConfiguration.h"

namespace Lumora::Game::Common {
namespace {

// Fails the test with the loader's message when the text is rejected. EXPECT does not leave the
// function, so Value then throws on the failed result and the test cannot go on with an empty
// configuration. On success the configuration is moved out of the result.
GameConfiguration LoadConfig(const std::string& json) {
    auto result = GameConfiguration::FromJsonText(json, "game_configuration");
    EXPECT_TRUE(result.HasValue()) << result.Error();
    return std::move(result).Value();
}

// TileScoreJson("NormalCandy", 60) gives {"$type": "Lumora.Game.Common.TileScore", "type":
// "NormalCandy", "score": 60}. The type is put in without escaping, so pass plain enumerator
// names.
std::string TileScoreJson(const char* type, int score) {
    return R"({"$type": "Lumora.Game.Common.TileScore", "type": ")" + std::string(type) + R"(", "score": )" +
           std::to_string(score) + "}";
}

// The same shape as a tile entry; "$type" alone tells the loader which kind of override to create.
std::string ElementScoreJson(const char* type, int score) {
    return R"({"$type": "Lumora.Game.Common.ElementScore", "type": ")" + std::string(type) +
           R"(", "score": )" + std::to_string(score) + "}";
}

TEST(ScoreOverrideTest, WithoutOverridesEverythingScoresTheDefault) {
    const GameConfiguration config = LoadConfig(R"({"defaultTileScore": 25})");
    // Going over the whole enum also covers values added to it later.
    ForEachEnum<TileScoreType>([&](TileScoreType type) { EXPECT_EQ(config.GetTileScore(type), 25); });
    ForEachEnum<ElementType>([&](ElementType type) { EXPECT_EQ(config.GetElementScore(type), 25); });
    // A piece without a score category is passed as an empty optional and gets the default too.
    EXPECT_EQ(config.GetTileScore(std::nullopt), 25);
}

// A level load reuses the configuration read from the same bytes: the copy must keep every
// override (a null one too), and other bytes must be read anew, also after a bad file.
TEST(ScoreOverrideTest, ConfigurationReadFromTheSameTextAgainIsAWholeCopy) {
    // The null entry comes first, so every lookup below has to step over it before it can reach a
    // match.
    const std::string text = R"({"defaultTileScore": 20, "scoreOverrides": [null, )" +
                             TileScoreJson("NormalCandy", 60) + "," + ElementScoreJson("Ice", 30) + "]}";
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "first read" : "same text again");
        auto loaded = GameConfiguration::FromSameJsonText(text, "game_configuration");
        ASSERT_TRUE(loaded.HasValue()) << loaded.Error();
        // The configuration is moved out on purpose in both passes: if the loader handed out the
        // one it remembers instead of a copy, the second pass would find it emptied.
        const GameConfiguration config = std::move(loaded).Value();
        ASSERT_EQ(config.scoreOverrides.size(), 3u);
        EXPECT_EQ(config.scoreOverrides[0], nullptr);
        EXPECT_EQ(config.GetTileScore(TileScoreType::NormalCandy), 60);
        EXPECT_EQ(config.GetElementScore(ElementType::Ice), 30);
    }
    // The order matters: a good text, then a broken one, then a different good one. The last must
    // give 35 and no overrides, so neither the failure nor the older text with its 60 may show
    // through.
    EXPECT_FALSE(GameConfiguration::FromSameJsonText("{", "game_configuration").HasValue());
    auto changed = GameConfiguration::FromSameJsonText(R"({"defaultTileScore": 35})", "game_configuration");
    ASSERT_TRUE(changed.HasValue()) << changed.Error();
    EXPECT_EQ(changed.Value().GetTileScore(TileScoreType::NormalCandy), 35);
    EXPECT_TRUE(changed.Value().scoreOverrides.empty());
}

TEST(ScoreOverrideTest, FirstMatchingEntryWins) {
    const GameConfiguration config =
        LoadConfig(R"({"defaultTileScore": 20, "scoreOverrides": [)" + TileScoreJson("NormalCandy", 60) +
                   "," + ElementScoreJson("Ice", 30) + "," + TileScoreJson("NormalCandy", 80) + "," +
                   ElementScoreJson("Ice", 90) + "]}");
    // NormalCandy is listed with 60 and later 80, Ice with 30 and later 90. The results 60 and 30
    // rule out a search from the back, or a map in which later entries overwrite earlier ones.
    EXPECT_EQ(config.GetTileScore(TileScoreType::NormalCandy), 60);
    EXPECT_EQ(config.GetElementScore(ElementType::Ice), 30);
}

TEST(ScoreOverrideTest, TileAndElementOverridesNeverCross) {
    // Honey is value 1 like SpecialCandy; a lookup by value alone would mix them up.
    const GameConfiguration config =
        LoadConfig(R"({"defaultTileScore": 20, "scoreOverrides": [)" + ElementScoreJson("Honey", 70) + "," +
                   TileScoreJson("SpecialCandy", 150) + "]}");
    // Honey stands first in the list, so a lookup that ignored the kind would return 70 here
    // instead of 150.
    EXPECT_EQ(config.GetTileScore(TileScoreType::SpecialCandy), 150);
    EXPECT_EQ(config.GetElementScore(ElementType::Honey), 70);
    const GameConfiguration elementsOnly =
        LoadConfig(R"({"defaultTileScore": 20, "scoreOverrides": [)" + ElementScoreJson("Honey", 70) + "]}");
    // With only the other kind listed, the lookup must fall through to the default of 20 rather
    // than borrow the entry with the same value; the check below does the same the other way
    // round.
    EXPECT_EQ(elementsOnly.GetTileScore(TileScoreType::SpecialCandy), 20);
    const GameConfiguration tilesOnly = LoadConfig(R"({"defaultTileScore": 20, "scoreOverrides": [)" +
                                                   TileScoreJson("SpecialCandy", 150) + "]}");
    EXPECT_EQ(tilesOnly.GetElementScore(ElementType::Honey), 20);
}

TEST(ScoreOverrideTest, PieceKindsScoreByTheirCategory) {
    const GameConfiguration config =
        LoadConfig(R"({"defaultTileScore": 20, "scoreOverrides": [)" + TileScoreJson("NormalCandy", 60) +
                   "," + TileScoreJson("SpecialCandy", 120) + "," + TileScoreJson("SpecialBlock", 100) + "," +
                   TileScoreJson("Collectable", 500) + "]}");
    // ScoreCategoryOf turns the different piece enums into the one enum that the overrides use.
    // All four categories and the default have different scores, so a piece placed in the wrong
    // category shows up as a wrong number.
    EXPECT_EQ(config.GetTileScore(ScoreCategoryOf(SpecialBlockType::Chocolate)), 100);
    EXPECT_EQ(config.GetTileScore(ScoreCategoryOf(CollectableType::Cherry)), 500);
    EXPECT_EQ(config.GetTileScore(ScoreCategoryOf(SpecialCandyType::RedCandyHorizontalStriped)), 120);
    EXPECT_EQ(config.GetTileScore(ScoreCategoryOf(CandyColor::Red)), 60);
    EXPECT_EQ(config.GetTileScore(std::nullopt), 20);
}

TEST(ScoreOverrideTest, TextFormNamesTypeAndScore) {
    EXPECT_EQ(TileScore(TileScoreType::SpecialBlock, 100).ToString(), "SpecialBlock: 100");
    EXPECT_EQ(ElementScore(ElementType::Syrup2, 80).ToString(), "Syrup2: 80");
}

TEST(ResolutionOverrideTest, OnlyAnExactSizeMatchesAndTheFirstWins) {
    const GameConfiguration config = LoadConfig(R"({
        "defaultZoomLevel": 1.25, "defaultCanvasScalingMatch": 0.5,
        "resolutionOverrides": [
            {"name": "landscape", "width": 1920, "height": 1080, "zoomLevel": 2.0, "canvasScalingMatch": 1.0},
            {"name": "tall", "width": 1080, "height": 2400, "zoomLevel": 1.1, "canvasScalingMatch": 0.0},
            {"name": "tall again", "width": 1080, "height": 2400, "zoomLevel": 3.0, "canvasScalingMatch": 0.9}
        ]})");
    // 1080 by 1920 is the first entry with its sides swapped. It must not match, so both values
    // come from the defaults.
    EXPECT_FLOAT_EQ(config.GetZoomLevel(1080, 1920), 1.25f);
    EXPECT_FLOAT_EQ(config.GetCanvasScalingMatch(1080, 1920), 0.5f);
    EXPECT_FLOAT_EQ(config.GetZoomLevel(1920, 1080), 2.0f);
    EXPECT_FLOAT_EQ(config.GetCanvasScalingMatch(1920, 1080), 1.0f);
    EXPECT_FLOAT_EQ(config.GetZoomLevel(1080, 2400), 1.1f);
    // An override of 0 is a real value: it must be returned as it is and not taken as unset, which
    // would give 0.5.
    EXPECT_FLOAT_EQ(config.GetCanvasScalingMatch(1080, 2400), 0.0f);
    EXPECT_EQ(config.resolutionOverrides[1].name, "tall");
}

TEST(GameConfigurationDefaultsTest, FreshRecordHoldsBuiltInRewardsAndBoosters) {
    const GameConfiguration config;
    // Plain numbers start at zero and the override lists empty; only the rewards and boosters
    // below have built-in content.
    EXPECT_EQ(config.maxLives, 0);
    EXPECT_FLOAT_EQ(config.defaultZoomLevel, 0.0f);
    EXPECT_TRUE(config.scoreOverrides.empty());
    EXPECT_TRUE(config.resolutionOverrides.empty());

    // Rows are pairs in a fixed order, not a map, because Coins3 appears twice, with 30 and with
    // 40. The type alone therefore does not settle the amount, and both lists must keep this
    // order.
    const std::vector<std::pair<DailyBonusType, int>> dailyRows = {
        {DailyBonusType::Coins1, 10}, {DailyBonusType::Coins2, 20}, {DailyBonusType::Coins3, 30},
        {DailyBonusType::Coins3, 40}, {DailyBonusType::Coins4, 50}, {DailyBonusType::Coins5, 100},
        {DailyBonusType::Coins6, 300}};
    // The sizes are asserted first because the loop and the checks after it index into both lists.
    ASSERT_EQ(config.dailyBonus.size(), 7u);
    ASSERT_EQ(config.spinWheelItems.size(), 8u);
    for (std::size_t i = 0; i < dailyRows.size(); ++i) {
        EXPECT_EQ(config.dailyBonus[i].type, dailyRows[i].first) << i;
        EXPECT_EQ(config.dailyBonus[i].amount, dailyRows[i].second) << i;
        EXPECT_EQ(config.spinWheelItems[i].type, dailyRows[i].first) << i;
        EXPECT_EQ(config.spinWheelItems[i].amount, dailyRows[i].second) << i;
    }
    // The wheel is the seven daily rows plus this eighth one. It shares Coins6 with the row before
    // it, but pays 500 instead of 300.
    EXPECT_EQ(config.spinWheelItems[7].type, DailyBonusType::Coins6);
    EXPECT_EQ(config.spinWheelItems[7].amount, 500);

    ForEachEnum<BoosterType>([&](BoosterType booster) {
        // Using at makes a booster without an entry throw, so a value added to the enum also needs
        // a default amount and cost.
        EXPECT_EQ(config.ingameBoosterAmount.at(booster), 1) << ToString(booster);
        EXPECT_EQ(config.ingameBoosterCost.at(booster), 100) << ToString(booster);
    });
}

TEST(GameConfigurationDefaultsTest, FileReplacesListsButBoosterValuesKeyByKey) {
    const GameConfiguration config = LoadConfig(R"({
        "ingameBoosterCost": {"Bomb": 250},
        "ingameBoosterAmount": [{"Key": "Switch", "Value": 4}, {"Key": 3, "Value": 2}],
        "dailyBonus": [{"type": "Lives", "amount": 1}],
        "spinWheelItems": []})");
    // Only Bomb was in the file, so it becomes 250 while the other three keep 100.
    EXPECT_EQ(config.ingameBoosterCost, (std::map<BoosterType, std::int32_t>{{BoosterType::Lollipop, 100},
                                                                             {BoosterType::Bomb, 250},
                                                                             {BoosterType::Switch, 100},
                                                                             {BoosterType::ColorBomb, 100}}));
    // Amounts may also come as a list of Key and Value pairs, where a key is a name or an enum
    // number: "Switch" becomes 4, and key 3 is ColorBomb, which becomes 2. Boosters left out keep
    // 1.
    EXPECT_EQ(config.ingameBoosterAmount, (std::map<BoosterType, std::int32_t>{{BoosterType::Lollipop, 1},
                                                                               {BoosterType::Bomb, 1},
                                                                               {BoosterType::Switch, 4},
                                                                               {BoosterType::ColorBomb, 2}}));
    // One row remains rather than seven or eight: a list in the file takes the place of the
    // built-in one, and an empty list leaves the wheel empty.
    ASSERT_EQ(config.dailyBonus.size(), 1u);
    EXPECT_EQ(config.dailyBonus[0].type, DailyBonusType::Lives);
    EXPECT_TRUE(config.spinWheelItems.empty());
}

TEST(GameConfigurationDefaultsTest, FailedLoadKeepsNoPartOfTheFile) {
    // The error sits after valid keys; nothing read before it may leak out.
    const auto result =
        GameConfiguration::FromJsonText(R"({"maxLives": 5, "spinWheelCost": "cheap"})", "game_configuration");
    ASSERT_FALSE(result.HasValue());
    // maxLives was readable, but spinWheelCost holds text where a number belongs, so the whole
    // load fails. Value throws instead of returning a configuration with 5 lives and the rest
    // missing. The cast to void marks the unused value as intended.
    EXPECT_THROW(static_cast<void>(result.Value()), std::bad_optional_access);
}

}  // namespace
}  // namespace Lumora::Game::Common
