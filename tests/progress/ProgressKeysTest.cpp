/*
 * Checks the names the progress keys are stored under, the text or number each kind of key writes,
 * and what is read when a value is missing or unreadable. Values go in through the typed key and
 * are read back from the store by name, or the other way round, so both sides of each format are
 * covered.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/common/GameEnums.h"
#include "game/common/ProgressKeys.h"
#include "platform/engine/Clock.h"
#include "platform/engine/MemoryStore.h"
#include "platform/engine/Store.h"

namespace Lumora::Game::Common {
namespace {

using Engine::DateTime;
using Engine::Store;

class ProgressKeysTest : public ::testing::Test {
protected:
    ProgressKeysTest() { Store::Use(&store); }
    // The store is used through a global pointer, so it has to be let go before the member it
    // points to is destroyed.
    ~ProgressKeysTest() override { Store::Use(nullptr); }

    Engine::MemoryStore store;
};

TEST_F(ProgressKeysTest, NumberedKeysAreBuiltFromTheLevelOrBoosterNumber) {
    EXPECT_EQ(LevelKeys::LevelStars(7).name, "level_stars_7");
    EXPECT_EQ(LevelKeys::LevelScore(12).name, "level_score_12");
    EXPECT_EQ(BoosterKeys::NumBoosters(BoosterType::Lollipop).name, "num_boosters_0");
    EXPECT_EQ(BoosterKeys::NumBoosters(BoosterType::ColorBomb).name, "num_boosters_3");
    EXPECT_EQ(BoosterKeys::BoosterUnlock(1).name, "Booster1Unlock");
}

TEST_F(ProgressKeysTest, AbsentAndZeroNextLevelBothOpenOnlyLevelOne) {
    EXPECT_EQ(LevelKeys::NewestOpenLevel(), 1);
    LevelKeys::NextLevel.Set(0);
    EXPECT_EQ(LevelKeys::NewestOpenLevel(), 1);
    LevelKeys::NextLevel.Set(6);
    EXPECT_EQ(LevelKeys::NewestOpenLevel(), 6);
}

TEST_F(ProgressKeysTest, GameEnumsReadAndWriteTheirKeysOnEveryAccess) {
    const struct {
        // A reference, so the shared key object itself is tested and not a copy.
        const IntKey& wrapper;
        const char* key;
    } cases[] = {
        {GameEnums::TotalCoins, "coins"},
        {GameEnums::DailyRewardDays, "dailyrewarddays"},
        {GameEnums::ShowHelp, "showhelp"},
        {GameEnums::MiniGame_Count, "minigamecount"},
        {GameEnums::MiniGame_PullThePin, "pullthepingames"},
        {GameEnums::MiniGame_TowerTreasure, "towertreasure"},
        {GameEnums::StoryContentCount, "storycontent"},
        {GameEnums::EnterPlayername, "playername"},
    };
    int value = 10;
    for (const auto& c : cases) {
        EXPECT_EQ(c.wrapper.Get(), 0) << c.key;
        // Writing behind the wrapper's back shows that it keeps no value of its own. The number
        // rises from row to row, 11 for the first key and 12 for the second, and Add(1) has to
        // reach the store at once.
        Store::SetInt(c.key, ++value);
        EXPECT_EQ(c.wrapper.Get(), value) << c.key;
        c.wrapper.Add(1);
        EXPECT_EQ(Store::GetInt(c.key), value + 1) << c.key;
    }
}

TEST_F(ProgressKeysTest, NameAndNameCountAreDistinctKeys) {
    ProfileKeys::PlayerName.Set("aLICE");
    ProfileKeys::EnterPlayerName.Add(1);
    // The two names differ only in the case of their first letter, so the store must not ignore
    // case.
    EXPECT_EQ(Store::GetString("Playername"), "aLICE");
    EXPECT_EQ(Store::GetInt("playername"), 1);
}

TEST_F(ProgressKeysTest, StoredFormsOfFlagsAndMoments) {
    RewardKeys::WelcomeBonus.Set(true);
    EXPECT_EQ(Store::GetString("welcomeBonus"), "true");
    // Text that is not a flag reads as false and not as an error.
    Store::SetString("useragreement", "garbled");
    EXPECT_FALSE(PromptKeys::UserAgreement.Get());

    // This key keeps the day alone, so 18:45 is stored as midnight, while the wheel's moment is
    // written in full as a number. A date that cannot be read comes back as nullopt.
    DailyBonusKeys::DateLastSpin.Set(DateTime::FromCivil(2026, 12, 17, 18, 45, 0));
    EXPECT_EQ(Store::GetString("date_last_spin"), "12/17/2026 00:00:00");
    DailyBonusKeys::LastSpinWheelOpen.Set(DateTime{639330624000000000});
    EXPECT_EQ(Store::GetString("LastSpinWheelOpen"), "639330624000000000");
    Store::SetString("date_last_played", "yesterday");
    EXPECT_EQ(DailyBonusKeys::DateLastPlayed.Get(), std::nullopt);
}

TEST_F(ProgressKeysTest, AddSaturatesInsteadOfWrapping) {
    LivesKeys::NumCoins.Set(2'147'483'000);
    // The sum would be 2,148,483,000, above the largest int of 2,147,483,647, so the total stops
    // there instead of turning negative.
    LivesKeys::NumCoins.Add(1'000'000);
    EXPECT_EQ(LivesKeys::NumCoins.Get(), 2'147'483'647);
}

}  // namespace
}  // namespace Lumora::Game::Common
