/*
 * Checks how the level records behave once loaded: how enum values split into kind and colour, how
 * names convert, how goals describe themselves, and when they count as complete. Levels and goals
 * are created from JSON, so these tests pass through the reader as well. Most goals hold only
 * their target and are asked about a GameState that the test advances step by step, while the
 * chocolate goal answers from a flag of its own.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/common/GameState.h"
#include "game/common/Level.h"

namespace Lumora::Game::Common {
namespace {

Level LoadLevel(const std::string& json) {
    auto result = Level::FromJsonText(json, "Levels/1");
    EXPECT_TRUE(result.HasValue()) << result.Error();
    return std::move(result).Value();
}

std::unique_ptr<Goal> LoadGoal(const std::string& goalJson) {
    // Wraps the goal in a level with nothing else in it, because Goal is abstract and the level
    // reader is what turns "$type" into a concrete class.
    Level level = LoadLevel(R"({"goals": [)" + goalJson + "]}");
    // Ownership moves to the caller before the local level is destroyed. A level without goals
    // gives null, so callers can report that instead of indexing an empty list.
    return level.goals.empty() ? nullptr : std::move(level.goals[0]);
}

// The values run in groups of six colours, so a value is group * 6 + colour. 11 is group 1 with
// colour 5, vertical striped yellow; 12 is group 2 with colour 0, wrapped blue; 18 comes after the
// three groups and has no colour.
TEST(SpecialCandyTileTest, ValueDecodesToKindAndColour) {
    const Level level = LoadLevel(R"({"tiles": [
        {"$type": "Lumora.Game.Common.SpecialCandyTile", "type": 18},
        {"$type": "Lumora.Game.Common.SpecialCandyTile", "type": 11},
        {"$type": "Lumora.Game.Common.SpecialCandyTile", "type": "BlueCandyWrapped"}]})");
    const auto typeAt = [&](int i) { return dynamic_cast<const SpecialCandyTile&>(*level.tiles[i]).type; };

    EXPECT_EQ(typeAt(0), SpecialCandyType::ColorBomb);
    EXPECT_EQ(KindOf(typeAt(0)), SpecialCandyKind::ColorBomb);
    EXPECT_EQ(ColorOf(typeAt(0)), std::nullopt);

    EXPECT_EQ(typeAt(1), SpecialCandyType::YellowCandyVerticalStriped);
    EXPECT_EQ(KindOf(typeAt(1)), SpecialCandyKind::VerticalStriped);
    EXPECT_EQ(ColorOf(typeAt(1)), CandyColor::Yellow);

    EXPECT_EQ(static_cast<int>(typeAt(2)), 12);
    EXPECT_EQ(KindOf(typeAt(2)), SpecialCandyKind::Wrapped);
    EXPECT_EQ(ColorOf(typeAt(2)), CandyColor::Blue);
}

TEST(SpecialCandyTileTest, KindAndColourRebuildEveryValue) {
    ForEachEnum<SpecialCandyType>([](SpecialCandyType type) {
        // The colour bomb has no colour, so Blue is passed as a filler, and rebuilding the value
        // must still give the colour bomb.
        const CandyColor color = ColorOf(type).value_or(CandyColor::Blue);
        EXPECT_EQ(MakeSpecialCandyType(KindOf(type), color), type) << ToString(type);
        // The enumerator name spells out the same colour and kind.
        if (KindOf(type) != SpecialCandyKind::ColorBomb) {
            EXPECT_TRUE(ToString(type).starts_with(ToString(color))) << ToString(type);
        }
        // Comparing the two booleans tests both directions: a striped name must be reported as
        // striped, and a name such as BlueCandyWrapped must not.
        EXPECT_EQ(IsStriped(type), ToString(type).ends_with("Striped")) << ToString(type);
    });
}

TEST(EnumNamesTest, CandyTypesShareColourOrder) {
    ForEachEnum<CandyColor>([](CandyColor color) {
        // For Blue the expected text is "BlueCandy". Together with the next line this ties both
        // enums to the same colours, by name and by conversion back.
        EXPECT_EQ(ToString(CandyTypeOf(color)), std::string(ToString(color)) + "Candy");
        EXPECT_EQ(ColorOf(CandyTypeOf(color)), color);
    });
    // A random candy has no fixed colour, so callers of ColorOf must handle an empty result.
    EXPECT_EQ(ColorOf(CandyType::RandomCandy), std::nullopt);
}

TEST(EnumNamesTest, ParseIsExactAndRejectsUnknownValues) {
    EXPECT_EQ(ParseEnum<ElementType>("Syrup2"), ElementType::Syrup2);
    EXPECT_EQ(ParseEnum<ElementType>("syrup2"), std::nullopt);
    EXPECT_EQ(ParseEnum<BoosterType>(""), std::nullopt);
    EXPECT_EQ(EnumFromInt<BoosterType>(3), BoosterType::ColorBomb);
    // 3 is the last booster value, so 4 is the first that must be refused.
    EXPECT_EQ(EnumFromInt<BoosterType>(4), std::nullopt);
    // A value outside the enum gives empty text instead of an error, so a caller cannot count on
    // getting a name.
    EXPECT_EQ(ToString(static_cast<LimitType>(7)), "");
}

// The JSON of a single goal, to be wrapped by LoadGoal, and the exact sentence expected from it.
struct GoalTextCase {
    const char* json;
    const char* text;
};

class GoalTextTest : public testing::TestWithParam<GoalTextCase> {};

TEST_P(GoalTextTest, ReadsAsDesignerWroteIt) {
    const auto goal = LoadGoal(GetParam().json);
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->ToString(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    AllGoalKinds, GoalTextTest,
    testing::Values(
        GoalTextCase{R"({"$type": "Lumora.Game.Common.ReachScoreGoal", "score": 5000})", "Reach 5000 points"},
        GoalTextCase{R"({"$type": "Lumora.Game.Common.CollectCandyGoal", "candyType": "Red", "amount": 20})",
                     "Collect 20 Red"},
        GoalTextCase{R"({"$type": "Lumora.Game.Common.CollectElementGoal", "elementType": "Syrup1",
                         "amount": 12})",
                     "Collect 12 Syrup1"},
        GoalTextCase{R"({"$type": "Lumora.Game.Common.CollectSpecialBlockGoal",
                         "specialBlockType": "Marshmallow", "amount": 8})",
                     "Collect 8 Marshmallow"},
        GoalTextCase{R"({"$type": "Lumora.Game.Common.CollectCollectableGoal", "collectableType": 1,
                         "amount": 3})",
                     "Collect 3 Watermelon"},
        GoalTextCase{R"({"$type": "Lumora.Game.Common.DestroyAllChocolateGoal"})", "Destroy all chocolate"}));

// Each goal is taken from incomplete to complete, with near misses on the way that must not count:
// another colour, another element, another block, another collectable.
TEST(GoalTest, CounterGoalsStayCompleteAsCountersRise) {
    const auto blue =
        LoadGoal(R"({"$type": "Lumora.Game.Common.CollectCandyGoal", "candyType": 0, "amount": 15})");
    const auto ice = LoadGoal(R"({"$type": "Lumora.Game.Common.CollectElementGoal", "elementType": "Ice",
                                  "amount": 2})");
    const auto chocolate = LoadGoal(R"({"$type": "Lumora.Game.Common.CollectSpecialBlockGoal",
                                        "specialBlockType": "Chocolate", "amount": 1})");
    const auto cherry = LoadGoal(R"({"$type": "Lumora.Game.Common.CollectCollectableGoal",
                                     "collectableType": "Cherry", "amount": 1})");
    const auto score = LoadGoal(R"({"$type": "Lumora.Game.Common.ReachScoreGoal", "score": 300})");

    GameState state;
    for (const Goal* goal : {blue.get(), ice.get(), chocolate.get(), cherry.get(), score.get()}) {
        EXPECT_FALSE(goal->IsComplete(state)) << goal->ToString();
    }
    // Fourteen blue and one green make fifteen candies in total, but the goal wants fifteen blue,
    // so it must still be open. The next blue completes it.
    for (int i = 0; i < 14; ++i) state.AddCandy(CandyColor::Blue);
    state.AddCandy(CandyColor::Green);
    EXPECT_FALSE(blue->IsComplete(state));
    state.AddCandy(CandyColor::Blue);
    EXPECT_TRUE(blue->IsComplete(state));
    // The count is now 25 against a target of 15. The goal must stay complete, so the comparison
    // has to be "at least" and not "equal".
    for (int i = 0; i < 10; ++i) state.AddCandy(CandyColor::Blue);
    EXPECT_TRUE(blue->IsComplete(state));

    state.AddElement(ElementType::Ice);
    state.AddElement(ElementType::Honey);
    EXPECT_FALSE(ice->IsComplete(state));
    state.AddElement(ElementType::Ice);
    EXPECT_TRUE(ice->IsComplete(state));

    state.AddSpecialBlock(SpecialBlockType::Marshmallow);
    EXPECT_FALSE(chocolate->IsComplete(state));
    state.AddSpecialBlock(SpecialBlockType::Chocolate);
    EXPECT_TRUE(chocolate->IsComplete(state));

    state.AddCollectable(CollectableType::Watermelon);
    EXPECT_FALSE(cherry->IsComplete(state));
    state.AddCollectable(CollectableType::Cherry);
    EXPECT_TRUE(cherry->IsComplete(state));

    // One point short fails and the exact score passes, so the target itself is included.
    state.score = 299;
    EXPECT_FALSE(score->IsComplete(state));
    state.score = 300;
    EXPECT_TRUE(score->IsComplete(state));
}

TEST(GoalTest, ChocolateGoalFollowsItsOwnFlagOnly) {
    auto goal = LoadGoal(R"({"$type": "Lumora.Game.Common.DestroyAllChocolateGoal"})");
    GameState state;
    // The similarly named flag in the state does not complete the goal; only the goal's own flag
    // does.
    state.destroyedAllChocolates = true;
    EXPECT_FALSE(goal->IsComplete(state));
    dynamic_cast<DestroyAllChocolateGoal&>(*goal).completed = true;
    // A fresh state is passed to show that the goal needs nothing from it.
    EXPECT_TRUE(goal->IsComplete(GameState()));
}

// Reset leaves an entry of zero for each enumerator instead of emptying the maps,
// ElementType::None included, which is why five elements are expected.
TEST(GameStateTest, ResetZeroesEveryCounterOfEveryEnumerator) {
    GameState state;
    state.score = 900;
    state.AddCandy(CandyColor::Red);
    state.AddElement(ElementType::Honey);
    state.AddSpecialBlock(SpecialBlockType::Unbreakable);
    state.AddCollectable(CollectableType::Watermelon);
    state.destroyedAllChocolates = true;
    state.Reset();

    EXPECT_EQ(state.score, 0);
    EXPECT_FALSE(state.destroyedAllChocolates);
    // The sizes are checked before the loops, which would pass without comparing anything if a map
    // were empty.
    EXPECT_EQ(state.collectedCandies.size(), 6u);
    EXPECT_EQ(state.collectedElements.size(), 5u);
    EXPECT_EQ(state.collectedSpecialBlocks.size(), 3u);
    EXPECT_EQ(state.collectedCollectables.size(), 2u);
    for (const auto& [color, count] : state.collectedCandies) EXPECT_EQ(count, 0) << ToString(color);
    for (const auto& [element, count] : state.collectedElements) EXPECT_EQ(count, 0) << ToString(element);
    for (const auto& [block, count] : state.collectedSpecialBlocks) EXPECT_EQ(count, 0) << ToString(block);
    for (const auto& [item, count] : state.collectedCollectables) EXPECT_EQ(count, 0) << ToString(item);
}

}  // namespace
}  // namespace Lumora::Game::Common
