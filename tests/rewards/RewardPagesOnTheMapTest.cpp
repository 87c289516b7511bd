#include <gtest/gtest.h>

#include <string>

#include "game/common/StoredFormats.h"
#include "platform/engine/Clock.h"
#include "tests/map/MapProgramFixture.h"

namespace Lumora::Testing {
namespace {

// The reward pages as a player meets them: from the start-up screen through home to the map, where
// the remote configuration asks for the calendar.
class RewardPagesOnTheMap : public MapProgramTest {
protected:
    void SetUp() override {
        MapProgramTest::SetUp();
        startScene = "StartupScene";
        Seed({{"useragreement", "true"}, {"welcomeBonus", "true"}, {"playername", 1}});
    }

    // The map, reached by the home screen's play button.
    std::string ToTheMap() {
        const json home = RunMap("", kHomeAt);
        EXPECT_TRUE(Active(Find(home, "PlayButton"))) << Output();
        return Tap(Find(home, "PlayButton"), kHomeAt + 0.5);
    }

    static constexpr double kHomeAt = 4.5;
};

TEST_F(RewardPagesOnTheMap, CalendarWaitsForTheMapsDailyBonusThenOffersDayOne) {
    Seed({{"date_last_played", Game::Common::StoredFormats::WriteDayText(Engine::Clock::Now().AddDays(-1))}});
    const std::string toMap = ToTheMap();

    // Both are due: the map's own bonus opens and the calendar waits behind it.
    const json offered = RunMap(toMap, kHomeAt + 3.5);
    ASSERT_EQ(offered["scene"], "LevelScene") << Output();
    EXPECT_EQ(Popups(offered), std::vector<std::string>{"Canvas/DailyBonusPopup"});
    EXPECT_FALSE(Active(Find(offered, "DailyBonusPanel")));

    const std::string closePopup =
        Tap(Child(Find(offered, "DailyBonusPopup"), "CollectButton"), kHomeAt + 3.5);
    const json calendar = RunMap(toMap + closePopup, kHomeAt + 5.0);
    EXPECT_TRUE(Popups(calendar).empty());
    const json* panel = Find(calendar, "DailyBonusPanel");
    ASSERT_TRUE(Active(panel)) << Output();
    EXPECT_TRUE(Active(Child(Child(panel, "Day1"), "CollectButton")));
    EXPECT_FALSE(Active(Child(Child(panel, "Day2"), "CollectButton")));
    EXPECT_EQ(StoredInt("PreviousBonusCC"), 1);

    // Collected: the next visit the same day offers nothing, and the social page opens from its button.
    const std::string collect = Tap(Child(Child(panel, "Day1"), "CollectButton"), kHomeAt + 5.0);
    RunMap(toMap + closePopup + collect, kHomeAt + 6.0);
    EXPECT_EQ(StoredInt("dailyrewarddays"), 1);
    const json revisit = RunMap(toMap, kHomeAt + 4.0);
    EXPECT_FALSE(Active(Find(revisit, "DailyBonusPanel")));
    const json social =
        RunMap(toMap + Tap(Find(revisit, "SocialRewardsButton"), kHomeAt + 4.0), kHomeAt + 5.0);
    EXPECT_TRUE(Active(Find(social, "SocialRewards")));
    EXPECT_TRUE(Active(Find(social, "FbLikeButton")));
}

}  // namespace
}  // namespace Lumora::Testing
