/*
 * Pins down how JSON text becomes Level and GameConfiguration records: which spellings are
 * accepted, which defaults fill the gaps, and what error a refused load reports. A table of bad
 * documents drives one parameterised test that compares the whole message, so the resource name,
 * the path to the offending value and the wording are all part of the contract. The other tests
 * mostly load small good documents through two helpers that unwrap the result and then inspect the
 * record. The tests share constants but no changing state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "game/common/GameConfiguration.h"
#include "game/common/Level.h"

namespace Lumora::Game::Common {
namespace {

// The JSON is handed over as text, and this name returns as the prefix of the expected errors. The
// table spells that prefix out, so changing the name here means changing those rows too.
constexpr std::string_view kLevelResource = "Levels/7";
constexpr std::string_view kConfigResource = "game_configuration";

Level LoadLevel(const std::string& json) {
    auto result = Level::FromJsonText(json, kLevelResource);
    // GoogleTest's ASSERT macros return without a value and so cannot be used in a function that
    // returns a Level. EXPECT records the failure, with the reader's message, against the calling
    // test.
    EXPECT_TRUE(result.HasValue()) << result.Error();
    // A Level owns its goals and tiles through pointers, so the record is moved out of the result
    // instead of being copied.
    return std::move(result).Value();
}

GameConfiguration LoadConfig(const std::string& json) {
    auto result = GameConfiguration::FromJsonText(json, kConfigResource);
    EXPECT_TRUE(result.HasValue()) << result.Error();
    return std::move(result).Value();
}

// A tiles list whose entry at `index` is `entry` and whose earlier entries are null.
std::string TilesWith(int index, const std::string& entry) {
    // TilesWith(2, "7") gives {"tiles": [null, null, 7]}. Null tiles load as bare cells, so the
    // padding causes no error of its own and the reported index must be that of the entry.
    std::string tiles = R"({"tiles": [)";
    for (int i = 0; i < index; ++i) tiles += "null, ";
    return tiles + entry + "]}";
}

// One refused document. The flag chooses the record type to read it as, and the error is the
// complete expected message, not a fragment.
struct RejectedCase {
    // Becomes the last part of the test's name, so it must be unique in the table and use only
    // letters, digits and underscores.
    const char* name;
    bool isConfiguration;
    std::string json;
    std::string error;
};

// GoogleTest finds this operator when it prints a parameter, so failures and test listings show
// the short name instead of a dump of the struct.
std::ostream& operator<<(std::ostream& out, const RejectedCase& c) {
    return out << c.name;
}

class RejectedFileTest : public testing::TestWithParam<RejectedCase> {};

TEST_P(RejectedFileTest, FailsWholeLoadWithPlacedError) {
    const RejectedCase& c = GetParam();
    std::string error;
    bool loaded = false;
    // The two readers return different result types, so each branch copies the outcome into the
    // shared flag and string before its result goes out of scope.
    if (c.isConfiguration) {
        const auto result = GameConfiguration::FromJsonText(c.json, kConfigResource);
        loaded = result.HasValue();
        error = result.Error();
    } else {
        const auto result = Level::FromJsonText(c.json, kLevelResource);
        loaded = result.HasValue();
        error = result.Error();
    }
    EXPECT_FALSE(loaded);
    // Exact equality makes a wrong index, a lost key in the path or changed wording fail, even
    // though the load was refused as it should be.
    EXPECT_EQ(error, c.error);
}

// Paths are built from the root: a key adds its name and a list entry its index, so a bad "type"
// in the thirteenth tile is tiles[12].type. An error about a missing key names the object that
// lacks it, as in goals[0]. Several numbers sit just past a limit: 19 follows ColorBomb at 18, and
// 2147483648 is one above the largest int32. 18446744073709551616 is 2^64, too big for a 64-bit
// integer, so its message shows it in floating-point form.
const RejectedCase kRejectedCases[] = {
    {"UnknownEnumName", false,
     TilesWith(12, R"({"$type": "Lumora.Game.Common.CandyTile", "type": "Purpel"})"),
     "Levels/7: tiles[12].type: 'Purpel' is not a CandyType"},
    {"EnumNamesAreCaseSensitive", false, R"({"limitType": "moves"})",
     "Levels/7: limitType: 'moves' is not a LimitType"},
    {"EnumIntegerNamingNoEnumerator", false, R"({"limitType": 2})",
     "Levels/7: limitType: 2 is not a LimitType"},
    {"NegativeEnumInteger", false, R"({"limitType": -1})", "Levels/7: limitType: -1 is not a LimitType"},
    {"SpecialCandyBeyondColorBomb", false,
     TilesWith(0, R"({"$type": "Lumora.Game.Common.SpecialCandyTile", "type": 19})"),
     "Levels/7: tiles[0].type: 19 is not a SpecialCandyType"},
    {"EnumOfWrongKind", false, R"({"availableColors": [true]})",
     "Levels/7: availableColors[0]: expected an enumerator name or an integer, found boolean true"},
    {"UnknownColorInList", false, R"({"availableColors": ["Blue", "Pink"]})",
     "Levels/7: availableColors[1]: 'Pink' is not a CandyColor"},
    {"GoalWithoutTypeMarker", false, R"({"goals": [{"score": 100}]})",
     "Levels/7: goals[0]: missing \"$type\" (Goal is abstract)"},
    {"GoalMarkedWithTileType", false, R"({"goals": [{"$type": "Lumora.Game.Common.CandyTile"}]})",
     "Levels/7: goals[0].$type: 'Lumora.Game.Common.CandyTile' is not a Goal"},
    {"GoalMarkedWithAbstractBase", false, R"({"goals": [{"$type": "Lumora.Game.Common.Goal"}]})",
     "Levels/7: goals[0].$type: 'Lumora.Game.Common.Goal' is abstract; name one of its record types"},
    {"TileMarkedWithGoalType", false, TilesWith(3, R"({"$type": "Lumora.Game.Common.ReachScoreGoal"})"),
     "Levels/7: tiles[3].$type: 'Lumora.Game.Common.ReachScoreGoal' is not a LevelTile"},
    {"TypeNamingNoRecord", false, TilesWith(0, R"({"$type": "Lumora.Game.Common.RainbowTile"})"),
     "Levels/7: tiles[0].$type: 'Lumora.Game.Common.RainbowTile' is not a LevelTile"},
    {"TypeWithoutNamespace", false, TilesWith(0, R"({"$type": "CandyTile"})"),
     "Levels/7: tiles[0].$type: 'CandyTile' is not a LevelTile"},
    {"TypeMarkerNotAString", false, TilesWith(0, R"({"$type": 4})"),
     "Levels/7: tiles[0].$type: expected a type name, found number 4"},
    {"RootMarkedAsOtherRecord", false, R"({"$type": "Lumora.Game.Common.GameConfiguration"})",
     "Levels/7: $type: 'Lumora.Game.Common.GameConfiguration' is not a Level"},
    {"NullGoal", false, R"({"goals": [null]})", "Levels/7: goals[0]: expected an object, found null"},
    {"TileOfWrongKind", false, TilesWith(1, "7"), "Levels/7: tiles[1]: expected an object, found number 7"},
    {"IntegerAsString", false, R"({"width": "9"})",
     "Levels/7: width: expected an integer, found string \"9\""},
    {"NullInteger", false, R"({"limit": null})", "Levels/7: limit: expected an integer, found null"},
    {"ListAsObject", false, R"({"tiles": {}})", "Levels/7: tiles: expected an array, found object"},
    {"BoolAsNumber", false, R"({"awardSpecialCandies": 1})",
     "Levels/7: awardSpecialCandies: expected true or false, found number 1"},
    {"IntegerAboveInt32", false, R"({"limit": 2147483648})",
     "Levels/7: limit: 2147483648 is out of range for an int32"},
    {"IntegerBelowInt32", false, R"({"limit": -2147483649})",
     "Levels/7: limit: -2147483649 is out of range for an int32"},
    {"IntegerAboveInt64", false, R"({"score1": 18446744073709551616})",
     "Levels/7: score1: 1.8446744073709552e+19 is out of range for an int32"},
    {"FractionForInteger", false, R"({"limit": 2.5})", "Levels/7: limit: 2.5 is not an integer"},
    {"DictionaryKeyNamingNoEnumerator", false, R"({"availableBoosters": {"Hammer": true}})",
     "Levels/7: availableBoosters.Hammer: 'Hammer' is not a BoosterType"},
    {"DictionaryValueOfWrongKind", false, R"({"availableBoosters": {"Bomb": "yes"}})",
     "Levels/7: availableBoosters.Bomb: expected true or false, found string \"yes\""},
    {"DictionaryEntryWithoutValue", false, R"({"availableBoosters": [{"Key": "Bomb"}]})",
     "Levels/7: availableBoosters[0]: missing \"Value\""},
    {"DictionaryEntryWithUnknownKey", false, R"({"availableBoosters": [{"Key": 4, "Value": true}]})",
     "Levels/7: availableBoosters[0].Key: 4 is not a BoosterType"},
    {"DictionaryOfWrongKind", false, R"({"availableBoosters": true})",
     "Levels/7: availableBoosters: expected an object or an array, found boolean true"},
    {"DocumentNotAnObject", false, "[]", "Levels/7: expected an object, found array"},
    {"ScoreOverrideWithoutTypeMarker", true, R"({"scoreOverrides": [{"score": 10}]})",
     "game_configuration: scoreOverrides[0]: missing \"$type\" (ScoreOverride is abstract)"},
    {"NullResolutionOverride", true, R"({"resolutionOverrides": [null]})",
     "game_configuration: resolutionOverrides[0]: expected an object, found null"},
    {"FloatBeyondRange", true, R"({"defaultZoomLevel": 1e39})",
     "game_configuration: defaultZoomLevel: 1e+39 is out of range for a float"},
    {"FloatAsString", true, R"({"defaultZoomLevel": "1.2"})",
     "game_configuration: defaultZoomLevel: expected a number, found string \"1.2\""},
    {"UnknownRewardType", true, R"({"spinWheelItems": [{"type": "Gems", "amount": 5}]})",
     "game_configuration: spinWheelItems[0].type: 'Gems' is not a DailyBonusType"},
    {"PlainRecordMarkedAsOtherRecord", true,
     R"({"dailyBonus": [{"$type": "Lumora.Game.Common.SpinWheelItem", "type": "Coins1"}]})",
     "game_configuration: dailyBonus[0].$type: 'Lumora.Game.Common.SpinWheelItem' is not a DailyBonusItem"},
};

// The lambda replaces GoogleTest's default numeric suffix with the row's name, so a single row can
// be picked with a test filter and stays selectable when rows are added above it.
INSTANTIATE_TEST_SUITE_P(LevelFileFormat, RejectedFileTest, testing::ValuesIn(kRejectedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LevelFileFormatTest, ReadsEveryLevelField) {
    const Level level = LoadLevel(R"({
        "id": 12, "width": 2, "height": 1,
        "tiles": [
            {"$type": "Lumora.Game.Common.CandyTile", "elementType": "Ice", "type": "RedCandy"},
            {"$type": "Lumora.Game.Common.HoleTile", "elementType": "None"}
        ],
        "limitType": "Time", "limit": 90,
        "goals": [{"$type": "Lumora.Game.Common.CollectCandyGoal", "candyType": "Blue", "amount": 30}],
        "availableColors": ["Blue", "Green", "Red"],
        "score1": 100, "score2": 200, "score3": 300,
        "awardSpecialCandies": true, "awardedSpecialCandyType": "Wrapped", "collectableChance": 15,
        "availableBoosters": {"Lollipop": true, "Bomb": true, "Switch": false, "ColorBomb": true}
    })");
    EXPECT_EQ(level.id, 12);
    // ASSERT stops the test here, because the lines below index into the list.
    ASSERT_EQ(level.tiles.size(), 2u);
    // The "$type" marker decides the class of the object behind the LevelTile pointer. The pointer
    // form of dynamic_cast gives null for another class, which the next line turns into a readable
    // failure.
    const auto* candy = dynamic_cast<const CandyTile*>(level.tiles[0].get());
    ASSERT_NE(candy, nullptr);
    EXPECT_EQ(candy->type, CandyType::RedCandy);
    EXPECT_EQ(candy->elementType, ElementType::Ice);
    // typeid compares the exact class, whereas a dynamic_cast would also accept a class derived
    // from HoleTile.
    EXPECT_EQ(typeid(*level.tiles[1]), typeid(HoleTile));
    EXPECT_EQ(level.limitType, LimitType::Time);
    EXPECT_EQ(level.limit, 90);
    ASSERT_EQ(level.goals.size(), 1u);
    // The text holds both the amount and the colour, so one comparison covers both fields without
    // a cast to the goal's class.
    EXPECT_EQ(level.goals[0]->ToString(), "Collect 30 Blue");
    EXPECT_EQ(level.availableColors, (std::vector{CandyColor::Blue, CandyColor::Green, CandyColor::Red}));
    EXPECT_EQ(level.score3, 300);
    EXPECT_TRUE(level.awardSpecialCandies);
    EXPECT_EQ(level.awardedSpecialCandyType, AwardedSpecialCandyType::Wrapped);
    EXPECT_EQ(level.collectableChance, 15);
    // Switch is listed as false and must still be in the map: a booster that is turned off is
    // stored, not dropped.
    EXPECT_EQ(level.availableBoosters, (std::map<BoosterType, bool>{{BoosterType::Lollipop, true},
                                                                    {BoosterType::Bomb, true},
                                                                    {BoosterType::Switch, false},
                                                                    {BoosterType::ColorBomb, true}}));
}

// A dictionary may be an object keyed by enumerator names or a list of Key/Value entries. In the
// list form a key may also be an integer, and 2 reads as Switch.
TEST(LevelFileFormatTest, DictionaryReadsTheSameInBothForms) {
    const Level byName = LoadLevel(R"({"availableBoosters": {"Lollipop": true, "Bomb": false, "Switch": true,
                                                             "ColorBomb": false}})");
    const Level byEntries = LoadLevel(R"({"availableBoosters": [
        {"Key": "Lollipop", "Value": true}, {"Key": "Bomb", "Value": false},
        {"Key": 2, "Value": true}, {"Key": "ColorBomb", "Value": false}]})");
    // Without the size check, two empty maps would compare equal and the test would pass with
    // nothing read.
    EXPECT_EQ(byName.availableBoosters.size(), 4u);
    EXPECT_EQ(byName.availableBoosters, byEntries.availableBoosters);
}

// The numeric values of the enumerators are part of the file format: 1 is Time, 3 and 5 are Purple
// and Yellow, element 1 is Honey and block 2 is Unbreakable. Reordering an enum would change what
// files written with integers mean.
TEST(LevelFileFormatTest, EnumIntegersReadTheSameAsNames) {
    const Level byName = LoadLevel(R"({"limitType": "Time", "availableColors": ["Purple", "Yellow"],
        "tiles": [{"$type": "Lumora.Game.Common.SpecialBlockTile", "elementType": "Honey", "type": "Unbreakable"}]})");
    const Level byValue = LoadLevel(R"({"limitType": 1, "availableColors": [3, 5],
        "tiles": [{"$type": "Lumora.Game.Common.SpecialBlockTile", "elementType": 1, "type": 2}]})");
    EXPECT_EQ(byValue.limitType, byName.limitType);
    EXPECT_EQ(byValue.availableColors, byName.availableColors);
    // The reference form of dynamic_cast throws on a wrong class, and GoogleTest reports the
    // exception as a failure of this test.
    const auto& a = dynamic_cast<const SpecialBlockTile&>(*byName.tiles[0]);
    const auto& b = dynamic_cast<const SpecialBlockTile&>(*byValue.tiles[0]);
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.elementType, b.elementType);
}

// A tile needs no "$type", unlike a goal, because LevelTile itself can be created. An unmarked
// object, a null, an empty object and an explicit LevelTile marker all give a plain LevelTile, so
// a null in the file does not become a null pointer in the list.
TEST(LevelFileFormatTest, UnmarkedAndNullTilesAreBareCells) {
    const Level level = LoadLevel(R"({"tiles": [{"elementType": "Syrup2"}, null, {},
                                                 {"$type": "Lumora.Game.Common.LevelTile"}]})");
    ASSERT_EQ(level.tiles.size(), 4u);
    for (const auto& tile : level.tiles) {
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(typeid(*tile), typeid(LevelTile));
    }
    EXPECT_EQ(level.tiles[0]->elementType, ElementType::Syrup2);
    EXPECT_EQ(level.tiles[1]->elementType, ElementType::None);
}

// The expected values are the records' own initial values. Files may rely on them by leaving keys
// out, so changing a default changes what such files load as.
TEST(LevelFileFormatTest, OmittedKeysKeepDefaults) {
    const Level level = LoadLevel(R"({"tiles": [{"$type": "Lumora.Game.Common.CandyTile"}]})");
    EXPECT_EQ(level.id, 0);
    EXPECT_EQ(level.limitType, LimitType::Moves);
    EXPECT_EQ(level.awardedSpecialCandyType, AwardedSpecialCandyType::Striped);
    EXPECT_FALSE(level.awardSpecialCandies);
    EXPECT_TRUE(level.goals.empty());
    EXPECT_TRUE(level.availableColors.empty());
    EXPECT_TRUE(level.availableBoosters.empty());
    const auto& candy = dynamic_cast<const CandyTile&>(*level.tiles[0]);
    EXPECT_EQ(candy.type, CandyType::BlueCandy);
    EXPECT_EQ(candy.elementType, ElementType::None);
}

// Keys are matched by exact case, so "Width": 4 is an unknown key and width stays 9. HoleTile does
// not read "type", so the bad name "Purpel" passes here although it fails the load on a CandyTile.
// Inside the dictionary "$id" is skipped, while another unknown name such as "Hammer" is an error.
TEST(LevelFileFormatTest, UnknownAndReservedKeysAreIgnored) {
    const Level level = LoadLevel(R"({"$id": "1", "Width": 4, "width": 9, "designer": {"note": [1, 2]},
        "tiles": [{"$type": "Lumora.Game.Common.HoleTile", "type": "Purpel", "colour": 3}],
        "availableBoosters": {"$id": "2", "Bomb": true}})");
    EXPECT_EQ(level.width, 9);
    EXPECT_EQ(typeid(*level.tiles[0]), typeid(HoleTile));
    EXPECT_EQ(level.availableBoosters, (std::map<BoosterType, bool>{{BoosterType::Bomb, true}}));
}

TEST(LevelFileFormatTest, IntegersUpToInt32LimitsAndWholeFloatsAreAccepted) {
    // A number written as a float is accepted when it has no fraction: 20.0 reads as 20, while 2.5
    // is refused.
    const Level level = LoadLevel(R"({"score1": 2147483647, "score2": -2147483648, "limit": 20.0})");
    EXPECT_EQ(level.score1, 2147483647);
    // The lowest int32 is written as a subtraction because 2147483648 does not fit an int, so
    // negating that literal would give a wider type.
    EXPECT_EQ(level.score2, -2147483647 - 1);
    EXPECT_EQ(level.limit, 20);
}

TEST(LevelFileFormatTest, TextThatIsNotJsonNamesResourceAndPosition) {
    const auto result = Level::FromJsonText(R"({"id": 1,})", kLevelResource);
    ASSERT_FALSE(result.HasValue());
    EXPECT_TRUE(result.Error().starts_with("Levels/7: not valid JSON: ")) << result.Error();
    // The stray brace is the tenth character of {"id": 1,}, hence column 10. Only the prefix and
    // the position are checked, which leaves the wording between them free.
    EXPECT_NE(result.Error().find("line 1, column 10"), std::string::npos) << result.Error();
}

TEST(LevelFileFormatTest, ByteOrderMarkIsAccepted) {
    // The three bytes are the UTF-8 byte order mark. They need an ordinary literal, since a raw
    // string would keep the escapes as text.
    EXPECT_EQ(LoadLevel("\xEF\xBB\xBF{\"id\": 3}").id, 3);
}

// Daily bonus items are held by value, so the marker cannot choose another class. It is accepted
// when it names the record itself, and another record's name fails the load.
TEST(LevelFileFormatTest, PlainRecordMayCarryItsOwnTypeName) {
    const GameConfiguration config = LoadConfig(
        R"({"dailyBonus": [{"$type": "Lumora.Game.Common.DailyBonusItem", "type": "Bomb", "amount": 2}]})");
    ASSERT_EQ(config.dailyBonus.size(), 1u);
    EXPECT_EQ(config.dailyBonus[0].type, DailyBonusType::Bomb);
}

// A null score override stays in the list as a null pointer, whereas a null goal or resolution
// override fails the load. The lookup has to step over entry 0 to reach the TileScore, and 70
// instead of the default 20 shows that it did.
TEST(LevelFileFormatTest, NullScoreOverrideIsKeptAndSkipped) {
    const GameConfiguration config = LoadConfig(R"({"defaultTileScore": 20, "scoreOverrides": [null,
        {"$type": "Lumora.Game.Common.TileScore", "type": "NormalCandy", "score": 70}]})");
    ASSERT_EQ(config.scoreOverrides.size(), 2u);
    EXPECT_EQ(config.scoreOverrides[0], nullptr);
    EXPECT_EQ(config.GetTileScore(TileScoreType::NormalCandy), 70);
}

}  // namespace
}  // namespace Lumora::Game::Common
