/*
 * Checks what starting the manager writes to the store, that a single manager survives however
 * often one is started, and what the progress reset and the developer panel change. A test presets
 * keys where it needs to, starts the manager through StartManager, a scene's Loader or the
 * template, and reads the keys back. Seeding depends on whether a key exists and not on its value,
 * so presets have to be written before the start.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "game/common/CoinsSystem.h"
#include "game/common/DeveloperPanelTemplate.h"
#include "game/common/DummyScript_TOBU_1.h"
#include "game/common/LivesSystem.h"
#include "game/common/Loader.h"
#include "game/common/ProgressKeys.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "tests/progress/ProgressTestSupport.h"
#include "tests/store/StoreTestSupport.h"

namespace Lumora::ProgressTests {
namespace {

using namespace Game::Common;

class GameManagerTest : public ProgressTest {
protected:
    std::size_t ManagerCount() { return host.engine().FindObjectsOfType<VediveVuravManager>(true).size(); }
    // The scene holds nothing but a Loader, so a manager found after loading it came about through
    // that Loader.
    void RegisterSceneWithLoader(const std::string& name) {
        host.engine().RegisterScene(name, [] { Engine::CreateGameObject("Loader").AddComponent<Loader>(); });
    }
};

TEST_F(GameManagerTest, FirstRunSeedsLivesCoinsAndSound) {
    VediveVuravManager& manager = StartManager();
    ASSERT_TRUE(manager.gameConfigLoaded);
    // With a maximum of 0 the next check could not tell a seeded key from one that was never
    // written.
    ASSERT_GT(manager.gameConfig.maxLives, 0);
    EXPECT_EQ(LivesKeys::NumLives.Get(), manager.gameConfig.maxLives);
    EXPECT_EQ(LivesKeys::NumCoins.Get(), manager.gameConfig.initialCoins);
    EXPECT_EQ(SoundKeys::SoundEnabled.Get(), 1);
    EXPECT_EQ(SoundKeys::MusicEnabled.Get(), 1);
    EXPECT_EQ(manager.livesSystem, LivesSystem::instance);
    EXPECT_NE(manager.coinsSystem, nullptr);
}

TEST_F(GameManagerTest, StoredValuesAreNeverReseededEvenWhenZero) {
    // Zero is the telling value: seeding that looked for 0 instead of a missing key would
    // overwrite it. Reading back with -1 as the default then tells a stored 0 from a key that has
    // gone.
    for (const char* key : {"num_lives", "num_coins", "sound_enabled", "music_enabled"}) store.SetInt(key, 0);
    StartManager();
    for (const char* key : {"num_lives", "num_coins", "sound_enabled", "music_enabled"}) {
        EXPECT_EQ(store.GetInt(key, -1), 0) << key;
    }
}

TEST_F(GameManagerTest, WhicheverSceneStartsTheGameThereIsExactlyOneManager) {
    RegisterSceneWithLoader("GameScene");
    RegisterSceneWithLoader("LevelScene");
    host.engine().LoadSceneNow("GameScene");
    VediveVuravManager* first = VediveVuravManager::instance;
    // Checked before any step: the manager has to be there as soon as the scene is loaded.
    ASSERT_NE(first, nullptr);
    host.Step();
    host.engine().LoadSceneNow("LevelScene");
    host.Step();
    EXPECT_EQ(VediveVuravManager::instance, first);
    EXPECT_EQ(ManagerCount(), 1u);
}

TEST_F(GameManagerTest, ALaterCopyRemovesItselfAndLeavesTheFirstInCharge) {
    VediveVuravManager& first = StartManager();
    LivesSystem* firstLives = LivesSystem::instance;
    // Set after the first start, so that a copy writing the lives again would show.
    LivesKeys::NumLives.Set(3);
    Engine::Instantiate(VediveVuravManager::TemplateName);
    host.Step(2);
    EXPECT_EQ(VediveVuravManager::instance, &first);
    EXPECT_EQ(LivesSystem::instance, firstLives);
    EXPECT_EQ(ManagerCount(), 1u);
    EXPECT_EQ(LivesKeys::NumLives.Get(), 3);
}

TEST_F(GameManagerTest, MissingConfigurationIsLoggedAndTheGameRunsOn) {
    // An empty resource folder means no configuration can be found. The log capture has to exist
    // before the manager starts, or the error would be missed.
    StoreTests::TempDir emptyResources;
    Engine::Resources::SetRoot(emptyResources.Path().string());
    StoreTests::LogCapture log;
    VediveVuravManager& manager = StartManager(0, 0);
    host.RunFor(1);

    const auto errors = log.Lines(Engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("game_configuration"), std::string::npos) << errors[0];
    EXPECT_FALSE(manager.gameConfigLoaded);
    // Lives and coins are seeded by the first run that has a configuration; sound does not need one.
    EXPECT_FALSE(LivesKeys::NumLives.Exists());
    EXPECT_FALSE(LivesKeys::NumCoins.Exists());
    EXPECT_EQ(SoundKeys::SoundEnabled.Get(), 1);
    // With no maximum known, a refill has to leave the 2 lives alone and not bring them down to 0.
    LivesKeys::NumLives.Set(2);
    manager.livesSystem->RefillLives();
    EXPECT_EQ(LivesKeys::NumLives.Get(), 2);
}

TEST_F(GameManagerTest, ProgressResetClearsOnlyTheOpenLevelsAndStars) {
    VediveVuravManager& manager = StartManager();
    // Everything gets a value first, so that what the reset keeps shows as clearly as what it
    // clears: the selected level goes from 12 to 0 and the newest open level from 14 to 1, while
    // the score of 9000 and the coins stay.
    manager.lastSelectedLevel = 12;
    LevelKeys::NextLevel.Set(14);
    for (int level = 1; level <= 60; ++level) LevelKeys::LevelStars(level).Set(3);
    LevelKeys::LevelStars(1000).Set(3);
    LevelKeys::LevelScore(4).Set(9000);
    const int coins = LivesKeys::NumCoins.Get();

    manager.ResetProgress();
    EXPECT_EQ(manager.lastSelectedLevel, 0);
    EXPECT_EQ(LevelKeys::NewestOpenLevel(), 1);
    EXPECT_FALSE(LevelKeys::LevelStars(1).Exists());
    EXPECT_FALSE(LevelKeys::LevelStars(30).Exists());
    // The whole campaign, not only the first thirty levels; a level with no file keeps its stars.
    EXPECT_FALSE(LevelKeys::LevelStars(60).Exists());
    EXPECT_TRUE(LevelKeys::LevelStars(1000).Exists());
    EXPECT_EQ(LevelKeys::LevelScore(4).Get(), 9000);
    EXPECT_EQ(LivesKeys::NumCoins.Get(), coins);
}

TEST_F(GameManagerTest, DeveloperPanelButtonsHandOutLivesCoinsAndBoosters) {
    StartManager();
    std::vector<int> totals;
    VediveVuravManager::instance->coinsSystem->Subscribe([&](int total) { totals.push_back(total); });
    // Writing the key directly bypasses the coins system, so listeners are not told and totals
    // holds just the one entry from the coins button.
    LivesKeys::NumCoins.Set(10);
    Engine::GameObject& card = Engine::CreateGameObject("ScratchCard");
    // Starts inactive, so that being active at the end proves the last button worked.
    card.SetActive(false);
    Engine::GameObject& canvas = Engine::CreateGameObject("Canvas");
    canvas.AddComponent<Engine::Canvas>();
    Engine::GameObject* panel = Engine::Instantiate(DeveloperPanelTemplateName, &canvas);
    ASSERT_NE(panel, nullptr);
    panel->GetComponent<DummyScript_TOBU_1>()->scratchCard = &card;

    // A failed assertion here leaves only the lambda, so the remaining buttons are still clicked.
    const auto click = [&](std::string_view button) {
        Engine::GameObject* found = panel->Child(button);
        ASSERT_NE(found, nullptr) << button;
        found->GetComponent<Engine::Button>()->onClick.Invoke();
    };
    for (const char* button : {"Unlimited lives", "+1000 coins", "+5 Lollipop", "+5 Bomb", "+5 Bomb",
                               "+5 Switch", "+5 Color bomb", "Scratch card"}) {
        click(button);
    }

    EXPECT_EQ(LivesKeys::NumLives.Get(), 1000);
    EXPECT_EQ(totals, std::vector<int>{10 + DeveloperPanelCoins});
    const std::vector<int> boosters = {store.GetInt("num_boosters_0"), store.GetInt("num_boosters_1"),
                                       store.GetInt("num_boosters_2"), store.GetInt("num_boosters_3")};
    // Bomb is clicked twice to show that the boosters add up: 5 + 5 = 10 under number 1, and 5 for
    // each of the others.
    EXPECT_EQ(boosters, (std::vector<int>{5, 10, 5, 5}));
    EXPECT_TRUE(card.activeSelf());
}

}  // namespace
}  // namespace Lumora::ProgressTests
