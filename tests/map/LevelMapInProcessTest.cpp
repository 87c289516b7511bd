/*
 * Plays the level map, its popups and the booster shop inside the test process and checks both
 * what is on screen and what reaches the store. A test first puts its situation into the store and
 * the static flags, then loads the scene, lets time pass with Run, and looks objects up by name.
 * Taps and Run calls alternate, because popups need some time to open and close before the next
 * step can count on them. The waits are therefore part of what is checked: too short a wait reads
 * the screen before the change, and some waits prove that nothing has happened yet.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/AlertPopup.h"
#include "core/CoreTemplates.h"
#include "game/GameModule.h"
#include "game/common/LivesSystem.h"
#include "game/common/Loader.h"
#include "game/common/ProgressKeys.h"
#include "game/common/VediveVuravManager.h"
#include "game/popups/BuyBoostersPopup.h"
#include "game/popups/BuyLivesPopup.h"
#include "game/popups/PlayPopups.h"
#include "game/popups/StartGamePopup.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/LevelScene.h"
#include "game/ui/BoosterBar.h"
#include "game/ui/LevelAvatar.h"
#include "game/ui/LevelButton.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Clock.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Store.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/store/SqliteStore.h"
#include "tests/map/MapInProcessFixture.h"

namespace Lumora::Testing {
namespace {

namespace fs = std::filesystem;
using Game::Common::VediveVuravManager;
using Game::Scenes::LevelScene;
using Game::UI::LevelButton;

// Each case loads the map afresh and looks twice, at 1.3 and at 1.9 seconds, so the offer has to
// open between the two. Level 5 leads to a start popup, level 6 to the booster notice in its
// place, and level 4 to neither, although all three follow a win.
TEST_F(LevelMapInProcess, ComingBackToTheMapOffersTheNewestLevelOrAnnouncesItsBooster) {
    const struct {
        const char* name;
        int nextLevel;
        bool fromWin;
        int startPopupLevel;  // 0: none
        bool maceNotice;
        // What fromLevelComplete must hold once the map has settled; true means the win was not
        // used up by an offer.
        bool flagAfter;
    } cases[] = {
        {"won level 4", 5, true, 5, false, false},
        {"won level 5: a booster instead", 6, true, 0, true, true},
        {"lost a level", 5, false, 0, false, false},
        {"won one of the first levels", 4, true, 0, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one store, so each starts by emptying it. That also drops the bonus day
        // written by SetUp, which is why the day is set again right after; without it the daily
        // bonus could open and spoil the popup lists.
        Engine::Store::DeleteAll();
        Game::Common::DailyBonusKeys::DateLastPlayed.Set(Engine::Clock::Now());
        Engine::Store::SetInt("next_level", c.nextLevel);
        Game::Popups::WinPopup::fromLevelComplete = c.fromWin;
        // The selected level is static and outlives a scene. Zeroing it makes sure that the number
        // checked below was set by this case and not by the one before.
        LevelButton::levelNum = 0;
        OpenMap();
        Run(1.3);
        EXPECT_TRUE(OpenPopups().empty()) << "nothing before the pause";
        Run(0.6);
        // Zero counts as false here, so cases without an offer take the other branch and must show
        // an empty list.
        if (c.startPopupLevel) {
            EXPECT_EQ(OpenPopups(), std::vector<std::string>{"StartGamePopup"});
            EXPECT_EQ(TextOf("Title"), "Level " + std::to_string(c.startPopupLevel));
            EXPECT_EQ(LevelButton::levelNum, c.startPopupLevel);
        } else {
            EXPECT_TRUE(OpenPopups().empty());
        }
        Engine::GameObject* notice = Notice();
        // The notice object has to exist in every case, also where it must stay hidden; only its
        // active state differs.
        ASSERT_TRUE(notice);
        EXPECT_EQ(notice->activeInHierarchy(), c.maceNotice);
        if (c.maceNotice) {
            EXPECT_EQ(TextOf("BoosterNameText"), "Mace");
            EXPECT_EQ(TextOf("BoosterDescriptionText"),
                      "Congratulations! \n You have unlocked Mace Booster.");
            // The unlock is stored as soon as the notice shows, before its button is tapped. The
            // default of 0 makes a missing key fail.
            EXPECT_EQ(Engine::Store::GetInt("Booster1Unlock", 0), 1);
        }
        // The offer clears the flag, except where a booster is announced or below level 5.
        EXPECT_EQ(Game::Popups::WinPopup::fromLevelComplete, c.flagAfter);
    }
}

// On a new day after a win, the day's bonus comes first and the offer of the next level waits for it
// rather than opening over it.
TEST_F(LevelMapInProcess, TheNextLevelsOfferWaitsForTheDaysBonus) {
    // Moves the last played day to yesterday, replacing the day SetUp stored, so the pinned clock
    // now counts as a new day.
    Game::Common::DailyBonusKeys::DateLastPlayed.Set(Engine::Clock::Now().AddDays(-1));
    Engine::Store::SetInt("next_level", 5);
    Game::Popups::WinPopup::fromLevelComplete = true;
    OpenMap();
    // Longer than the 1.9 seconds after which the offer is open in the test above, so an offer
    // that did not wait would be in the list by now.
    Run(2.5);
    // Compares the whole list, so a start popup lying beneath the bonus would fail too.
    ASSERT_EQ(OpenPopups(), std::vector<std::string>{"DailyBonusPopup"});
    Tap("CollectButton");
    // Leaves time for the bonus to close and for the held back offer to open after it.
    Run(1.5);
    EXPECT_EQ(OpenPopups(), std::vector<std::string>{"StartGamePopup"});
    EXPECT_EQ(TextOf("Title"), "Level 5");
    EXPECT_FALSE(Game::Popups::WinPopup::fromLevelComplete);
}

TEST_F(LevelMapInProcess, TheBoosterNoticeShowsOnceAndItsButtonsHideIt) {
    Engine::Store::SetInt("next_level", 6);
    OpenMap();
    Run(2);
    Engine::GameObject* notice = Notice();
    // Checks the pointer and the state together, and ends the test if either fails, since the
    // pointer is used again after the tap.
    ASSERT_TRUE(notice && notice->activeInHierarchy());
    Tap("OkButton");
    Run(0.3);
    EXPECT_FALSE(notice->activeInHierarchy());

    // Back on the map later, at the same level: neither the notice nor a start popup.
    Game::Popups::WinPopup::fromLevelComplete = true;
    // Loads the scene a second time over the same store. The pointer from the first visit belongs
    // to the earlier scene, so the notice is looked up again below.
    OpenMap();
    Run(2);
    ASSERT_TRUE(Notice());
    EXPECT_FALSE(Notice()->activeInHierarchy());
    // The win flag is set, yet level 6 brings no start popup even when its notice has already been
    // shown.
    EXPECT_TRUE(OpenPopups().empty());
}

TEST_F(LevelMapInProcess, AfterANewestLevelWinTheAvatarWalksToTheNextLevel) {
    Engine::Store::SetInt("next_level", 5);
    // Sets the manager as it stands after winning level 4 with level 5 newly open. It has to
    // happen before the first frame, which is when OpenMap runs this callback.
    OpenMap([](VediveVuravManager& manager) {
        manager.lastSelectedLevel = 4;
        manager.unlockedNextLevel = true;
    });
    // The avatar stands one world unit above the middle of its button, so each height check adds
    // this to the button's y.
    const float lift = Game::UI::LevelAvatar::kWorldUnit;
    Run(0.2);
    Engine::GameObject* avatar = LevelScene::instance->avatar();
    ASSERT_TRUE(avatar);
    // After 0.2 seconds the avatar is still at level 4, within half a unit, while scrolling is
    // already locked.
    EXPECT_NEAR(avatar->transform().localPosition().y, PlaceOf("LevelButton4").y + lift, 0.5);
    EXPECT_NEAR(avatar->transform().localPosition().x, PlaceOf("LevelButton4").x, 0.5);
    EXPECT_FALSE(LevelScene::instance->scrollRect->vertical) << "no scrolling while the avatar walks";
    // Brings the total to 1.5 seconds, by which time the walk has to be over and scrolling free
    // again.
    Run(1.3);
    // There, bobbing by a few units at most.
    EXPECT_NEAR(avatar->transform().localPosition().x, PlaceOf("LevelButton5").x, 0.5);
    EXPECT_NEAR(avatar->transform().localPosition().y, PlaceOf("LevelButton5").y + lift, 15);
    EXPECT_TRUE(LevelScene::instance->scrollRect->vertical);
    EXPECT_TRUE(avatar->GetComponent<Game::UI::LevelAvatar>()->floating);
}

TEST_F(LevelMapInProcess, ACountdownOfAnHourFiveMinutesAndThreeSecondsShowsAs0503) {
    Engine::Store::SetInt("num_lives", 4);
    // 3600 + 300 + 3 is 3903 seconds, or 65 minutes and 3 seconds. The label shows minutes within
    // the hour, so 65 becomes 05 and the full hour is not shown.
    Game::Common::LivesKeys::NextLifeTime.Set(Engine::Clock::Now().AddSeconds(3600 + 5 * 60 + 3));
    OpenMap();
    Run(0.1);
    EXPECT_EQ(TextOf("TimeToNextLifeText"), "05:03");
    EXPECT_EQ(TextOf("NumLivesText"), "4");
    Tap("BuyLivesButton");
    Run(0.5);
    // Ends the test when the popup is not there, because the next line reads a component from it.
    ASSERT_EQ(OpenPopups(), std::vector<std::string>{"BuyLivesPopup"});
    auto* popup = Object("BuyLivesPopup")->GetComponent<Game::Popups::BuyLivesPopup>();
    // Still 05:03 after another half second of running, since the wall clock is pinned and the
    // countdown is measured against it.
    EXPECT_EQ(popup->timeToNextLifeText->text, "05:03");
    EXPECT_TRUE(popup->refillButton->interactable);
    for (int i = 0; i < 5; ++i) {
        // With 4 lives the images 0 to 3 are full hearts and image 4 is the empty one.
        EXPECT_EQ(popup->lifeImages[i]->sprite, i < 4 ? "UI/Heart" : "UI/HeartEmpty") << i;
    }
}

TEST_F(LevelMapInProcess, AVideoLifeAtOneBelowTheMaximumFillsTheLivesEverywhere) {
    Engine::Store::SetInt("num_lives", 4);
    Game::Common::LivesKeys::NextLifeTime.Set(Engine::Clock::Now().AddSeconds(600));
    OpenMap();
    Run(0.1);
    Tap("BuyLivesButton");
    Run(0.5);
    auto* popup = Object("BuyLivesPopup")->GetComponent<Game::Popups::BuyLivesPopup>();
    // Calls the button's handler directly instead of tapping; the short run after it gives the
    // reward and both labels time to update.
    popup->WatchAVideoToEarnaLifeBtnClicked();
    Run(0.1);
    EXPECT_EQ(Engine::Store::GetInt("num_lives", 0), 5);
    // Reaching the maximum must end the countdown that still had 600 seconds to go, in the popup
    // as well as on the map behind it.
    EXPECT_EQ(popup->timeToNextLifeText->text, "Full");
    EXPECT_FALSE(popup->refillButton->interactable);
    EXPECT_EQ(TextOf("TimeToNextLifeText"), "Full");
    // A second reward at the maximum adds nothing.
    popup->WatchAVideoToEarnaLifeBtnClicked();
    EXPECT_EQ(Engine::Store::GetInt("num_lives", 0), 5);
}

TEST_F(LevelMapInProcess, ALevelFileThatFailsToLoadShowsAnAlertAndTheMapPlaysOn) {
    // A copy of the resources whose level 2 is broken.
    const fs::path root = dir / "resources";
    // Levels becomes a real folder of the copy while everything else is linked. Linking it as well
    // would make the writes and the removal below act on the source's own level files.
    fs::create_directories(root / "Levels");
    for (const auto& entry : fs::directory_iterator(LUMORA_SOURCE_DIR "/resources")) {
        if (entry.path().filename() != "Levels")
            fs::create_symlink(entry.path(), root / entry.path().filename());
    }
    fs::copy_file(LUMORA_SOURCE_DIR "/resources/Levels/1.json", root / "Levels/1.json");
    fs::copy_file(LUMORA_SOURCE_DIR "/resources/Levels/3.json", root / "Levels/3.json");
    // Cuts the JSON off in the middle of a value. The stream is a temporary, so the file is
    // written and closed before the map can read it.
    std::ofstream(root / "Levels/2.json") << "{ \"id\": 2, \"width\": ";
    // Has to come before OpenMap so that the map is built from the copy; TearDown points the root
    // back.
    Engine::Resources::SetRoot(root.string());
    Engine::Store::SetInt("next_level", 3);

    OpenMap();
    Run(0.2);
    Tap("LevelButton2");
    Run(0.6);
    EXPECT_EQ(OpenPopups(), std::vector<std::string>{"AlertPopup"});
    EXPECT_EQ(TextOf("Body"), "This level could not be loaded.");
    Tap("OkButton");
    // The alert needs time to close before the list can be empty and the next button can be
    // tapped.
    Run(0.8);
    EXPECT_TRUE(OpenPopups().empty());

    // A level whose file went away since the map was drawn.
    fs::remove(root / "Levels/3.json");
    // The button was drawn while its file still existed, so this reaches the check made at the
    // tap. A missing file has its own message, distinct from that of a broken one.
    Tap("LevelButton3");
    Run(0.6);
    EXPECT_EQ(OpenPopups(), std::vector<std::string>{"AlertPopup"});
    EXPECT_EQ(TextOf("Body"), "This level does not exist.");
    Tap("OkButton");
    Run(0.8);

    Tap("LevelButton1");
    Run(0.6);
    EXPECT_EQ(OpenPopups(), std::vector<std::string>{"StartGamePopup"});
    // Neither failure may touch the stored progress.
    EXPECT_EQ(Engine::Store::GetInt("next_level", 0), 3);
}

TEST_F(LevelMapInProcess, PlayOnTheStartPopupLeadsIntoTheLevelThroughTheFade) {
    Engine::Store::SetInt("next_level", 3);
    OpenMap();
    Run(0.2);
    // The count is taken just before the tap, so sounds played earlier do not matter and only the
    // difference is checked.
    const int clicks = Engine::Audio::log().CountPlays("Button");
    Tap("LevelButton2");
    Run(0.6);
    ASSERT_EQ(OpenPopups(), std::vector<std::string>{"StartGamePopup"});
    EXPECT_EQ(LevelButton::levelNum, 2);
    EXPECT_EQ(Engine::Audio::log().CountPlays("Button"), clicks + 1) << "a touch sounds";
    Tap("PlayButton");
    Run(0.3);
    // The choice is recorded within 0.3 seconds of the tap, while the map is still the active
    // scene.
    EXPECT_EQ(VediveVuravManager::instance->lastSelectedLevel, 2);
    EXPECT_EQ(host->engine().activeScene().name(), "LevelScene") << "the map stays until the screen is dark";
    Run(1.2);
    // Until the level scene exists the fade comes back to the map, which plays on.
    const bool levelScene = host->engine().HasScene("GameScene");
    // The expected scene depends on what the engine has registered, so the test holds with and
    // without a GameScene.
    EXPECT_EQ(host->engine().activeScene().name(), levelScene ? "GameScene" : "LevelScene");
    if (!levelScene) {
        // The start popup is still open after the fade comes back, so it has to be closed before
        // another level button can be tapped.
        ASSERT_EQ(OpenPopups(), std::vector<std::string>{"StartGamePopup"});
        Tap("CloseButton");
        Run(0.8);
        Tap("LevelButton1");
        Run(0.6);
        EXPECT_EQ(OpenPopups(), std::vector<std::string>{"StartGamePopup"});
        EXPECT_EQ(TextOf("Title"), "Level 1");
    }
}

// The booster shop as a level's booster button opens it.
class BoosterShop : public LevelMapInProcess {
protected:
    // Builds a small scene with just a loader, a canvas, the game scene and one booster button,
    // then opens the shop for that button. It can be called repeatedly in a test: every call loads
    // the scene anew and replaces `button`.
    void OpenShop(Game::Common::BoosterType type) {
        host->engine().RegisterScene("ShopLevel", [] {
            Engine::CreateGameObject("Loader").AddComponent<Game::Common::Loader>();
            Engine::GameObject& canvas = Engine::CreateGameObject("Canvas");
            canvas.AddComponent<Engine::Canvas>();
            auto& scene = Engine::CreateGameObject("GameScene").AddComponent<Game::Scenes::GameScene>();
            // Set while the scene is built, so the canvas is in place before OpenPopup is called.
            scene.canvas = &canvas;
            Engine::CreateGameObject("BoosterButton").AddComponent<Game::UI::BuyBoosterButton>();
        });
        host->engine().LoadSceneNow("ShopLevel");
        Run(0.1);
        button = host->engine().FindObjectOfType<Game::UI::BuyBoosterButton>();
        button->boosterType = type;
        // The callback keeps its own copy of this reference and does not depend on the local one.
        Engine::Ref<Game::UI::BuyBoosterButton> ref(button);
        host->engine().FindObjectOfType<Game::Scenes::GameScene>()->OpenPopup<Game::Popups::BuyBoostersPopup>(
            "Popups/BuyBoostersPopup",
            [ref](Game::Popups::BuyBoostersPopup& shop) { shop.SetBooster(*ref); });
        Run(0.5);
    }
    // Belongs to the loaded scene, not to the fixture; null until OpenShop has run.
    Game::UI::BuyBoosterButton* button = nullptr;
};

TEST_F(BoosterShop, APackCostsItsPriceAndTooFewCoinsBuyNothing) {
    using Game::Common::BoosterType;
    // The coins fix the price from both sides: 150 buys three bombs and leaves 0, while 149 buys
    // nothing and stays 149. The switch pack takes 120, as 500 becomes 380, and the colour bomb
    // pack gives a single piece for 200.
    const struct {
        const char* name;
        BoosterType type;
        int coins;
        int coinsAfter;
        int boostersAfter;
        const char* shownName;
    } cases[] = {
        {"exactly the price", BoosterType::Bomb, 150, 0, 3, "Bomb"},
        {"one coin short", BoosterType::Bomb, 149, 149, 0, "Bomb"},
        {"the switch is sold as a swap", BoosterType::Switch, 500, 380, 3, "Swap"},
        {"a colour bomb pack", BoosterType::ColorBomb, 200, 0, 1, "Color bomb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the boosters bought in the case before, so boostersAfter counts from nothing.
        Engine::Store::DeleteAll();
        Engine::Store::SetInt("num_coins", c.coins);
        OpenShop(c.type);
        EXPECT_EQ(TextOf("Title"), c.shownName);
        EXPECT_EQ(TextOf("NumCoinsText"), std::to_string(c.coins));
        Tap("BuyButton");
        Run(0.8);
        // The default of -1 keeps a missing key apart from a balance of 0, which two cases expect.
        EXPECT_EQ(Engine::Store::GetInt("num_coins", -1), c.coinsAfter);
        EXPECT_EQ(Game::Common::BoosterKeys::NumBoosters(c.type).Get(), c.boostersAfter);
        EXPECT_EQ(Object("BuyBoostersPopup"), nullptr) << "the shop closes either way";
        if (c.boostersAfter) {
            // The button that opened the shop must show the new stock without the scene being
            // loaded again.
            EXPECT_EQ(button->shown().amountText, std::to_string(c.boostersAfter));
        }
    }
}

}  // namespace
}  // namespace Lumora::Testing
