#include "tests/map/MapProgramFixture.h"

namespace Lumora::Testing {
namespace {

using json = nlohmann::json;

class LevelMapFlow : public MapProgramTest {
protected:
    // The map as it first shows, for the places of what a script taps.
    json Layout() { return RunMap("", 0.1); }
};

TEST_F(LevelMapFlow, NewPlayerHasOnlyLevelOneOpenAndNoPopupComesByItself) {
    const json layout = Layout();
    const json* locked = Find(layout, "LevelButton2");
    const json* first = Find(layout, "LevelButton1");
    ASSERT_TRUE(locked && first);

    // A tap on a locked level, then one on the open level well after the start popup's moment.
    const json dump = RunMap(Tap(locked, 0.3) + Tap(first, 2.5), 3.5);
    EXPECT_EQ(SpriteOf(Find(dump, "LevelButton1")), "UI/LevelButtonCurrent");
    EXPECT_TRUE(Active(Child(Find(dump, "LevelButton1"), "ShineAnimation")));
    for (int level = 2; level <= 10; ++level) {
        SCOPED_TRACE(level);
        const json* button = Find(dump, "LevelButton" + std::to_string(level));
        EXPECT_EQ(SpriteOf(button), "UI/LevelButtonLocked");
        EXPECT_FALSE(Active(Child(button, "NumLevelTextBlue")));
        EXPECT_FALSE(Active(Child(button, "Star1")));
    }
    // Only the tap on level 1 opened anything.
    EXPECT_EQ(Popups(dump), std::vector<std::string>{"Canvas/StartGamePopup"});
    EXPECT_EQ(TextOf(Child(Find(dump, "StartGamePopup"), "Title")), "Level 1");
    // The score to reach reads as the goals popup and the HUD write it.
    EXPECT_EQ(TextOf(Find(dump, "ScoreGoalOnlyItemText")), "1,500");
    EXPECT_EQ(TextOf(Find(dump, "TimeToNextLifeText")), "Full");
    EXPECT_EQ(TextOf(Find(dump, "NumCoinsText")), "200");
    EXPECT_EQ(SpriteOf(Find(dump, "BuyLivesButton")), "UI/PlusButtonDisabled");
    EXPECT_FALSE(Active(Find(dump, "RewardedAdButton")));
}

TEST_F(LevelMapFlow, PlayedLevelsShowTheirStoredStars) {
    Seed({{"next_level", 4}, {"level_stars_1", 3}, {"level_stars_2", 1}, {"level_stars_3", 0}});
    const json dump = RunMap("", 0.5);
    const struct {
        int level;
        int yellow;
    } cases[] = {{1, 3}, {2, 1}, {3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        const json* button = Find(dump, "LevelButton" + std::to_string(c.level));
        EXPECT_EQ(SpriteOf(button), "UI/LevelButtonPlayed");
        EXPECT_FALSE(Active(Child(button, "NumLevelTextBlue")));
        EXPECT_EQ(TextOf(Child(button, "NumLevelTextPink")), std::to_string(c.level));
        for (int star = 1; star <= 3; ++star) {
            EXPECT_EQ(SpriteOf(Child(button, "Star" + std::to_string(star))),
                      star <= c.yellow ? "UI/Star" : "UI/StarEmpty");
        }
    }
    EXPECT_EQ(SpriteOf(Find(dump, "LevelButton4")), "UI/LevelButtonCurrent");
    EXPECT_EQ(SpriteOf(Find(dump, "LevelButton5")), "UI/LevelButtonLocked");
}

TEST_F(LevelMapFlow, WithoutLivesAnOpenLevelOffersLivesAndARefillBuysThem) {
    Seed({{"next_level", 3}, {"num_lives", 0}, {"num_coins", 250}});
    const json layout = Layout();
    const json* level = Find(layout, "LevelButton2");
    ASSERT_TRUE(level);
    json dump = RunMap(Tap(level, 0.3), 1.2);
    // The shop for a player out of lives.
    ASSERT_EQ(Popups(dump), std::vector<std::string>{"Canvas/BuyLivesPopup"});
    const json* popup = Find(dump, "BuyLivesPopup");
    EXPECT_EQ(TextOf(Child(popup, "Title")), "Out of lives");
    EXPECT_EQ(TextOf(Child(popup, "RefillCostText")), "100");
    EXPECT_EQ(SpriteOf(Child(popup, "LifeImage1")), "UI/HeartEmpty");
    EXPECT_TRUE(Active(Child(popup, "WatchVideoButton"))) << "a life for a loaded video";
    EXPECT_EQ(StoredInt("num_lives"), 0);

    const json* refill = Child(popup, "RefillButton");
    ASSERT_TRUE(refill);
    dump = RunMap(Tap(level, 0.3) + Tap(refill, 1.5), 2.5);
    EXPECT_EQ(StoredInt("num_lives"), 5);
    EXPECT_EQ(StoredInt("num_coins"), 150);
    // The popup stays, showing full lives and its refill spent.
    ASSERT_EQ(Popups(dump), std::vector<std::string>{"Canvas/BuyLivesPopup"});
    popup = Find(dump, "BuyLivesPopup");
    EXPECT_EQ(TextOf(Child(popup, "TimeToNextLifeText")), "Full");
    EXPECT_EQ(SpriteOf(Child(popup, "LifeImage5")), "UI/Heart");
    EXPECT_EQ(SpriteOf(Child(popup, "RefillButton")), "UI/ButtonGrey");
    EXPECT_EQ(TextOf(Find(dump, "NumLivesText")), "5");
    EXPECT_EQ(TextOf(Find(dump, "NumCoinsText")), "150");
}

TEST_F(LevelMapFlow, RefillWithTooFewCoinsClosesAndSpendsNothing) {
    Seed({{"num_lives", 2}, {"num_coins", 99}});
    const json layout = Layout();
    const json* bar = Find(layout, "BuyLivesButton");
    ASSERT_TRUE(bar);
    json dump = RunMap(Tap(bar, 0.3), 1.2);
    ASSERT_EQ(Popups(dump), std::vector<std::string>{"Canvas/BuyLivesPopup"});
    EXPECT_EQ(TextOf(Child(Find(dump, "BuyLivesPopup"), "Title")), "Lives");
    const json* refill = Child(Find(dump, "BuyLivesPopup"), "RefillButton");
    ASSERT_TRUE(refill);
    EXPECT_TRUE(refill->value("interactable", false));

    dump = RunMap(Tap(bar, 0.3) + Tap(refill, 1.5), 3);
    EXPECT_TRUE(Popups(dump).empty());
    EXPECT_EQ(StoredInt("num_coins"), 99);
    EXPECT_EQ(StoredInt("num_lives"), 2);
}

TEST_F(LevelMapFlow, AtFullLivesTheBarButtonOpensNothing) {
    const json layout = Layout();
    const json dump = RunMap(Tap(Find(layout, "BuyLivesButton"), 0.3), 1.2);
    EXPECT_TRUE(Popups(dump).empty());
}

TEST_F(LevelMapFlow, TheWheelAndADragScrollTheMapWithinItsBounds) {
    const json layout = Layout();
    const json* first = Find(layout, "LevelButton1");
    ASSERT_TRUE(first);
    const double startY = (*first)["rect"]["y"].get<double>();

    // Turning the wheel away from the player shows the levels above: the path moves down the screen.
    json dump = RunMap("0.3 wheel 540 900 3\n", 1);
    EXPECT_NEAR((*Find(dump, "LevelButton1"))["rect"]["y"].get<double>(), startY + 3 * 160, 1);

    // Far past the top: the map stops with its top edge at the top of the screen.
    dump = RunMap("0.3 wheel 540 900 100\n", 1);
    const json* content = Find(dump, "ScrollView");
    ASSERT_TRUE(content);
    EXPECT_NEAR((*content)["rect"]["y"].get<double>(), 0, 1);
    // And back down past the bottom: level 1 where it started.
    dump = RunMap("0.3 wheel 540 900 100\n0.5 wheel 540 900 -100\n", 1);
    EXPECT_NEAR((*Find(dump, "LevelButton1"))["rect"]["y"].get<double>(), startY, 1);

    // A quick upward fling keeps gliding after the release.
    dump = RunMap("0.3 down 540 1400\n0.35 move 540 1200\n0.4 move 540 1000\n0.45 up 540 1000\n", 0.5);
    const double released = (*Find(dump, "LevelButton1"))["rect"]["y"].get<double>();
    dump = RunMap("0.3 down 540 1400\n0.35 move 540 1200\n0.4 move 540 1000\n0.45 up 540 1000\n", 2);
    EXPECT_GT((*Find(dump, "LevelButton1"))["rect"]["y"].get<double>(), released + 20);
}

// A store the game can read but not write (a file of a newer format): the map plays on with what the
// player does, and what was saved before stays as it was.
TEST_F(LevelMapFlow, WithAStoreThatCannotBeWrittenTheMapPlaysOn) {
    Seed({{"next_level", 2}, {"num_lives", 0}, {"num_coins", 300}});
    const json layout = Layout();
    const json* level = Find(layout, "LevelButton1");
    ASSERT_TRUE(level);
    const json* refill = nullptr;
    const json shop = RunMap(Tap(level, 0.3), 1.2);
    refill = Child(Find(shop, "BuyLivesPopup"), "RefillButton");
    ASSERT_TRUE(refill);

    const std::string file = StoreFile();
    std::filesystem::remove(file + "-wal");
    std::filesystem::remove(file + "-shm");
    {
        std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
        bytes.seekp(18);
        bytes.put(3);  // the write version of a newer file format
    }
    const json dump = RunMap(Tap(level, 0.3) + Tap(refill, 1.5), 2.5, 6);
    EXPECT_EQ(TextOf(Find(dump, "NumLivesText")), "5");
    EXPECT_EQ(TextOf(Child(Find(dump, "BuyLivesPopup"), "TimeToNextLifeText")), "Full");
    EXPECT_NE(dump.dump().find("StoreNotice"), std::string::npos) << "the player is told";
    {
        std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
        bytes.seekp(18);
        bytes.put(1);
    }
    EXPECT_EQ(StoredInt("num_lives"), 0);
    EXPECT_EQ(StoredInt("num_coins"), 300);
}

}  // namespace
}  // namespace Lumora::Testing
