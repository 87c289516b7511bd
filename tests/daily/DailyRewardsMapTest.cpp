/*
 * Plays the daily bonus, the spin wheel and the lives reward on a map loaded in the test's own
 * process, with the clock under the test's control. A test seeds the store, opens the map, taps
 * and lets time run, then compares popups, sprites, coins and stored keys. The store outlives a
 * map, so opening the map again without seeding stands for leaving the game and coming back. Seed
 * wipes the store and therefore comes first.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/common/LivesSystem.h"
#include "game/common/ProgressKeys.h"
#include "game/common/RewardGrant.h"
#include "game/common/VediveVuravManager.h"
#include "game/popups/SpinWheelPopup.h"
#include "game/ui/RewardedAds.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Random.h"
#include "platform/engine/Store.h"
#include "platform/engine/ui/Image.h"
#include "tests/map/MapInProcessFixture.h"

namespace Lumora::Testing {
namespace {

using Engine::DateTime;
using Game::Common::BoosterType;
using Game::Common::DailyBonusType;
using Game::Common::VediveVuravManager;
using Game::Popups::SpinWheel;
using Game::Popups::SpinWheelPopup;
namespace Keys = Game::Common::DailyBonusKeys;
namespace Lives = Game::Common::LivesKeys;

DateTime At(int day, int hour, int minute = 0, int second = 0) {
    return DateTime::FromCivil(2026, 3, day, hour, minute, second);
}

// The map on a pinned clock in UTC, with the shipped rewards: days of 20, 40 coins, a mace, 80 coins,
// a bomb, 150 and 300 coins.
class DailyRewardsOnTheMap : public LevelMapInProcess {
protected:
    void SetUp() override {
        LevelMapInProcess::SetUp();
        // With no offset the local day equals the UTC day, so At(14, 9) falls on the 14th by both.
        // Tests that move the player to another zone change this later.
        Engine::Clock::SetUtcOffsetSeconds(0);
    }

    // A fresh player at `now` whose last bonus was on the day of `lastBonus`.
    void Seed(DateTime now, std::optional<DateTime> lastBonus, int stripDay, int coins = 100) {
        Engine::Store::DeleteAll();
        Engine::Clock::SetUtcNow(now);
        if (lastBonus) Keys::DateLastPlayed.Set(*lastBonus);
        Keys::DailyBonusDay.Set(stripDay);
        Lives::NumLives.Set(5);
        Lives::NumCoins.Set(coins);
    }
    // Opens the map and waits past its daily check.
    void OpenMapAndWait() {
        OpenMap();
        Run(0.8);
    }
    // The marker tells a missing object or image apart from an image whose sprite name is empty.
    std::string SpriteOf(const std::string& name) {
        Engine::GameObject* object = Object(name);
        auto* image = object ? object->GetComponent<Engine::Image>() : nullptr;
        return image ? image->sprite : "<missing>";
    }
    // The wait lets the popup close, since callers check the open popups and the wallet straight
    // afterwards.
    void Collect() {
        Tap("CollectButton");
        Run(0.7);
    }
    // Opens the wheel from the map's chest.
    SpinWheelPopup* OpenWheel() {
        Tap("SpinWheelButton");
        Run(0.5);
        return SpinWheelPopup::instance.get();
    }
    // Spins and waits until the wheel has stopped, before the wheel popup is gone.
    void SpinToRest() {
        Tap("SpinButton");
        // The press takes a moment to reach the button.
        Run(SpinWheel::kSpinTime + 0.2);
    }
    // An object that does not exist counts as not shown, so a false result alone does not prove
    // that it is there and hidden.
    bool Shown(const std::string& name) {
        Engine::GameObject* object = Object(name);
        return object && object->activeInHierarchy();
    }
};

TEST_F(DailyRewardsOnTheMap, TheDayOfTheLastBonusDecidesTheReward) {
    // The calendar day decides, not the hours between. Six seconds across midnight pay, and so do
    // almost 48 hours from early yesterday to late today, while nearly 23 hours within one day do
    // not. `stripDay` is the stored day before the map opens and `nextDay` the one after; with
    // seven days, 6 is followed by 0.
    const struct {
        const char* name;
        std::optional<DateTime> lastBonus;
        DateTime now;
        int stripDay;
        int given;  // -1: no bonus
        int coinsGained;
        int nextDay;
    } cases[] = {
        {"first bonus", std::nullopt, At(14, 9), 0, 0, 20, 1},
        {"yesterday just before midnight, now just after", At(13, 23, 59, 59), At(14, 0, 0, 5), 1, 1, 40, 2},
        {"yesterday early, now late", At(13, 0, 0, 1), At(14, 23, 59), 3, 3, 80, 4},
        {"earlier today", At(14, 0, 10), At(14, 23), 3, -1, 0, 3},
        {"two days ago: the strip starts again", At(12, 12), At(14, 9), 4, 0, 20, 1},
        {"day 6 collected: day 0 next", At(13, 18), At(14, 9), 6, 6, 300, 0},
        {"a stored day that no strip has", At(13, 18), At(14, 9), 42, 0, 20, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Seed(c.now, c.lastBonus, c.stripDay);
        OpenMapAndWait();
        if (c.given < 0) {
            EXPECT_TRUE(OpenPopups().empty());
            EXPECT_EQ(Keys::DailyBonusDay.Get(), c.nextDay);
            continue;
        }
        // The strip counts from 0 but the tiles from Day1, so a given day of 1 lights Day2 and
        // leaves Day3 locked.
        ASSERT_EQ(OpenPopups(), std::vector<std::string>{"DailyBonusPopup"});
        // The days up to today are lit and ticked, the later ones not.
        const std::string today = "Day" + std::to_string(c.given + 1);
        EXPECT_EQ(SpriteOf(today), "UI/DailyBonusTile");
        // Day 6 is the last tile, with no later one to look at.
        if (c.given < 6) {
            EXPECT_EQ(SpriteOf("Day" + std::to_string(c.given + 2)), "UI/DailyBonusTileLocked");
        }
        EXPECT_EQ(Keys::DailyBonusDay.Get(), c.nextDay) << "the strip moves on as the bonus is given";
        Collect();
        EXPECT_TRUE(OpenPopups().empty());
        EXPECT_EQ(Lives::NumCoins.Get(), 100 + c.coinsGained);
        // The strip has already moved on by now, so this key is what would bring the bonus back;
        // it must go once the coins are paid.
        EXPECT_FALSE(Keys::DailyBonusPending.Exists());
        EXPECT_EQ(Keys::DateLastPlayed.Get(), c.now.Date());
    }
}

TEST_F(DailyRewardsOnTheMap, AZoneChangeOrAClockSetBackNeitherPaysTwiceNorLocksTheBonusAway) {
    Seed(At(14, 10), std::nullopt, 0);
    OpenMapAndWait();
    Collect();
    ASSERT_EQ(Lives::NumCoins.Get(), 120);

    SCOPED_TRACE("flown west over midnight: yesterday by the new zone");
    // Twelve hours west, 10:00 on the 14th reads as 22:00 on the 13th. The stored day then lies
    // one ahead of the local day, and the map must treat that as already paid.
    Engine::Clock::SetUtcOffsetSeconds(-12 * 3600);
    OpenMapAndWait();
    EXPECT_TRUE(OpenPopups().empty());
    Engine::Clock::SetUtcOffsetSeconds(0);
    OpenMapAndWait();
    EXPECT_TRUE(OpenPopups().empty()) << "and back again";

    SCOPED_TRACE("clock set back three days");
    // The stored day is now three days ahead. This visit pays nothing, but it has to bring the
    // stored date back to the new clock.
    Engine::Clock::SetUtcNow(At(11, 10));
    OpenMapAndWait();
    EXPECT_TRUE(OpenPopups().empty());
    EXPECT_EQ(Lives::NumCoins.Get(), 120);

    SCOPED_TRACE("the next midnight by that clock");
    // This pays only because of the visit on the 11th: a date still at the 14th would lie in the
    // future. Day 1 is worth 40 coins, which takes 120 to 160.
    Engine::Clock::SetUtcNow(At(12, 0, 0, 1));
    OpenMapAndWait();
    ASSERT_EQ(OpenPopups(), std::vector<std::string>{"DailyBonusPopup"});
    Collect();
    EXPECT_EQ(Lives::NumCoins.Get(), 160) << "the strip goes on with day 1";
    EXPECT_EQ(Keys::DailyBonusDay.Get(), 2);
}

TEST_F(DailyRewardsOnTheMap, ABonusLeftUncollectedIsOfferedAgainAndGivenOnce) {
    // Strip day 5 is the tile Day6, worth 150 coins, so one payment takes 100 to 250.
    Seed(At(14, 9), At(13, 9), 5);
    OpenMapAndWait();
    ASSERT_EQ(OpenPopups(), std::vector<std::string>{"DailyBonusPopup"});
    // The game is left with the popup open.
    OpenMapAndWait();
    ASSERT_EQ(OpenPopups(), std::vector<std::string>{"DailyBonusPopup"});
    EXPECT_EQ(SpriteOf("Day6"), "UI/DailyBonusTile");
    Collect();
    EXPECT_EQ(Lives::NumCoins.Get(), 250);
    OpenMapAndWait();
    EXPECT_TRUE(OpenPopups().empty());
    EXPECT_EQ(Lives::NumCoins.Get(), 250);
    // The strip moved from 5 to 6 once, when the bonus was first offered; neither the second offer
    // nor collecting moved it further.
    EXPECT_EQ(Keys::DailyBonusDay.Get(), 6);
}

TEST_F(DailyRewardsOnTheMap, SpinsAreFreeThenRiseInPriceUntilTheNextDay) {
    // The last bonus is dated today, so no bonus popup gets in the way of the chest. The other
    // wheel tests seed the same way.
    Seed(At(14, 9), At(14, 9), 1, 1000);
    OpenMapAndWait();
    // Every segment a bomb, so the wallet shows only the prices.
    VediveVuravManager::instance->gameConfig.spinWheelItems.assign(8, {DailyBonusType::Bomb, 1});
    const Game::Common::IntKey bombs = Game::Common::BoosterKeys::NumBoosters(BoosterType::Bomb);
    const struct {
        const char* name;
        bool video;
        int price;  // 0: free
    } spins[] = {
        {"first of the day", false, 0}, {"second", false, 100},   {"third", false, 150},
        {"fourth", false, 200},         {"for a video", true, 0}, {"after the video", false, 100},
    };
    int coins = 1000;
    // The log may already hold plays, so only the difference counts.
    const int ticks = Engine::Audio::log().CountPlays("WheelTick");
    for (const auto& s : spins) {
        SCOPED_TRACE(s.name);
        SpinWheelPopup* wheel = OpenWheel();
        ASSERT_TRUE(wheel);
        if (s.video) {
            // The video button asks the dispatcher; the finished video spins at once.
            Engine::GameObject* button = wheel->watchVideoBtn.get();
            auto* ads = button ? button->GetComponent<Game::UI::RewardedAds>() : nullptr;
            ASSERT_TRUE(ads);
            ads->ShowRewardedAds();
            // Stands for the finished video, so no ad has to run.
            Game::UI::RewardedAds::RewardEarned();
            EXPECT_TRUE(wheel->isSpinning);
            EXPECT_FALSE(wheel->WatchVideoToEarnExtraSpin()) << "a second video while it turns gives nothing";
            Run(SpinWheel::kSpinTime + 0.2);
        } else {
            EXPECT_EQ(Shown("FreeText"), s.price == 0);
            EXPECT_EQ(Shown("CostText"), s.price != 0);
            if (s.price) {
                EXPECT_EQ(TextOf("CostText"), std::to_string(s.price));
            }
            // This branch includes the tap and its delay, whereas the video spin is already
            // turning when its wait begins.
            SpinToRest();
        }
        Run(0.7);
        coins -= s.price;
        EXPECT_EQ(Lives::NumCoins.Get(), coins);
        EXPECT_EQ(OpenPopups(), std::vector<std::string>{"SpinWheelPrizePopup"});
        Tap("CollectButton");
        Run(0.7);
    }
    EXPECT_EQ(bombs.Get(), 6);
    // Every segment passing the pointer ticks, on each whole turn of each spin.
    EXPECT_GE(Engine::Audio::log().CountPlays("WheelTick") - ticks,
              6 * SpinWheel::kTurns * SpinWheel::kSegments);
    // The chest counts down from the last prize, on the map and after the map loads again.
    EXPECT_EQ(TextOf("SpinwheelTimer"), "3:00:0");
    Engine::Clock::Advance(65);
    OpenMapAndWait();
    EXPECT_EQ(TextOf("SpinwheelTimer"), "2:58:55");

    SCOPED_TRACE("the next day");
    Engine::Clock::SetUtcNow(At(15, 0, 0, 1));
    // Marks the bonus of the 15th as given; otherwise its popup would be due on this map start.
    Keys::DateLastPlayed.Set(At(15, 0));
    OpenMapAndWait();
    ASSERT_TRUE(OpenWheel());
    EXPECT_TRUE(Shown("FreeText"));
    EXPECT_EQ(Keys::NumSpins.Get(), 0);
}

TEST_F(DailyRewardsOnTheMap, TooFewCoinsForASpinCloseTheWheelAndChargeNothing) {
    // One coin short of the base price. The earlier spin today, with a count of 1, makes the next
    // one cost 100.
    Seed(At(14, 9), At(14, 9), 1, 99);
    Keys::DateLastSpin.Set(At(14, 8));
    Keys::NumSpins.Set(1);
    OpenMapAndWait();
    ASSERT_TRUE(OpenWheel());
    EXPECT_EQ(TextOf("CostText"), "100");
    // Waits as long as a real spin takes, so a spin started in spite of the price would have time
    // to show its effects.
    SpinToRest();
    EXPECT_TRUE(OpenPopups().empty());
    EXPECT_EQ(Lives::NumCoins.Get(), 99);
    EXPECT_EQ(Keys::NumSpins.Get(), 1);
    // A prize left here would be paid out at the next map start without having been bought.
    EXPECT_FALSE(Keys::SpinPrizePending.Exists());
}

TEST_F(DailyRewardsOnTheMap, EverySegmentCanBeWonAndTheWheelStopsOnIt) {
    Seed(At(14, 9), At(14, 9), 1);
    OpenMapAndWait();
    const auto& items = VediveVuravManager::instance->gameConfig.spinWheelItems;
    std::set<int> won;
    // The segment is random, so seeds are tried until each segment has come up, at most 79 of
    // them. The loop ends early once the set is full.
    for (std::uint64_t seed = 1; seed < 80 && won.size() < SpinWheel::kSegments; ++seed) {
        SCOPED_TRACE(seed);
        Engine::Random::InitState(seed);
        // Without a last spin date the next spin is free, so the 100 seeded coins cannot run out
        // during the loop.
        Keys::DateLastSpin.Delete();
        SpinWheelPopup* wheel = OpenWheel();
        ASSERT_TRUE(wheel);
        SpinToRest();
        // Read before the next wait, after which the prize popup has taken the wheel's place.
        const int segment = wheel->selectedItem;
        const float rest = wheel->wheelAnimator->gameObject().transform().localRotation();
        EXPECT_EQ(SpinWheel::SegmentAt(rest), segment);
        // Stricter than the check above: the wheel must stop at the exact angle meant for the
        // segment, whole turns included.
        EXPECT_FLOAT_EQ(rest, SpinWheel::RestRotation(segment));
        Run(0.7);
        // The prize popup shows the segment's prize (a life at full lives shows as coins).
        const DailyBonusType type = items[static_cast<std::size_t>(segment)].type;
        if (type != DailyBonusType::Lives) {
            EXPECT_EQ(SpriteOf("PrizeImage"), Game::Popups::kRewardSprites[static_cast<std::size_t>(type)]);
        }
        won.insert(segment);
        Tap("CollectButton");
        Run(0.6);
    }
    EXPECT_EQ(won.size(), static_cast<std::size_t>(SpinWheel::kSegments));
}

TEST_F(DailyRewardsOnTheMap, APrizeOfASpinCutShortIsGivenOnTheNextStart) {
    Seed(At(14, 9), At(14, 9), 1, 500);
    OpenMapAndWait();
    VediveVuravManager::instance->gameConfig.spinWheelItems.assign(8, {DailyBonusType::Coins3, 70});
    ASSERT_TRUE(OpenWheel());
    Tap("SpinButton");
    Run(1);
    // The prize is stored while the wheel still turns; the next start relies on this key.
    ASSERT_TRUE(Keys::SpinPrizePending.Exists());
    // The game closes mid-spin; the next map start gives what was paid for, once.
    OpenMap();
    // Set again before time runs, so the start finds the same segments as the spin did.
    VediveVuravManager::instance->gameConfig.spinWheelItems.assign(8, {DailyBonusType::Coins3, 70});
    Run(0.8);
    EXPECT_EQ(OpenPopups(), std::vector<std::string>{"SpinWheelPrizePopup"});
    EXPECT_EQ(TextOf("PrizeText"), "70");
    // The coins are there before anything is collected: the popup only shows a prize already
    // given. The spin was free, so 500 and 70 make 570.
    EXPECT_EQ(Lives::NumCoins.Get(), 570);
    EXPECT_FALSE(Keys::SpinPrizePending.Exists());
    OpenMapAndWait();
    EXPECT_TRUE(OpenPopups().empty());
    EXPECT_EQ(Lives::NumCoins.Get(), 570);
}

TEST_F(DailyRewardsOnTheMap, ALivesRewardFillsTheLivesFreeOrPaysARefillInCoins) {
    const struct {
        const char* name;
        int lives;
        int livesAfter;
        int coinsAfter;
        DailyBonusType shownAs;
    } cases[] = {
        {"lives below the maximum: filled at no price", 2, 5, 50, DailyBonusType::Lives},
        {"lives full: the refill's price in coins", 5, 5, 150, DailyBonusType::Coins1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Seed(At(14, 9), At(14, 9), 1, 50);
        Lives::NumLives.Set(c.lives);
        OpenMapAndWait();
        // The returned item is what the player should be shown, which can differ from the reward
        // asked for: with full lives it is a coin reward, worth the refill's 100.
        const Game::Common::RewardItem given = Game::Common::GrantReward({DailyBonusType::Lives, 1});
        EXPECT_EQ(Lives::NumLives.Get(), c.livesAfter);
        EXPECT_EQ(Lives::NumCoins.Get(), c.coinsAfter);
        EXPECT_EQ(given.type, c.shownAs);
        // With full lives there is nothing to wait for, so no countdown may run.
        EXPECT_FALSE(Game::Common::LivesSystem::instance->runningCountdown);
    }
}

}  // namespace
}  // namespace Lumora::Testing
