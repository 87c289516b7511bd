/*
 * Plays the win popup through the frontend host and checks that one video doubles the level's
 * coins a single time. The fixture puts an in-memory store and a settings override in place before
 * the popup is instantiated, then gives the coins. The test taps buttons found by object name and
 * compares the popup's fields with the texts on the screen.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Settings.h"
#include "game/popups/PlayPopupPaths.h"
#include "game/popups/PlayPopups.h"
#include "game/popups/RewardedVideoGrants.h"
#include "platform/engine/MemoryStore.h"
#include "platform/engine/Store.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Text.h"
#include "platform/locale/Localization.h"
#include "tests/ads/FindObject.h"
#include "tests/frontend/FrontendFixture.h"

namespace Lumora::Testing {
namespace {

using Game::Popups::WinPopup;

// The win popup of a level that earned coins, with every video granted at once.
class DoubleCoinsTest : public FrontendTest {
protected:
    void SetUp() override {
        FrontendTest::SetUp();
        Engine::Store::Use(&store);
        Platform::Locale::LoadFromResources();
        Core::Settings::Override("developer/grantVideoRewardsAtOnce", "true");
        Game::Popups::RegisterPlayPopups(host->engine());
        Game::Popups::RegisterRewardedVideoGrants();
        Engine::GameObject& canvas = Engine::CreateGameObject("Canvas");
        canvas.AddComponent<Engine::RectTransform>();
        canvas.AddComponent<Engine::Canvas>();
        Engine::GameObject* root = Engine::Instantiate(Game::Popups::PlayPopupPaths::kWin, &canvas);
        // A failed fatal check leaves SetUp here and skips the test body, so a null root is not
        // used.
        ASSERT_TRUE(root);
        popup = root->GetComponent<WinPopup>();
        popup->GiveCoins(3);
        host->Step(2);
    }
    void TearDown() override {
        Core::Settings::ClearOverrides();
        host.reset();
        // The store is a member of the fixture and dies with it, so it is taken out of use before
        // that.
        Engine::Store::Use(nullptr);
        FrontendTest::TearDown();
    }

    bool Shown(const char* name) {
        // FindAnywhere also returns inactive objects, so the hierarchy's state decides; a missing
        // object counts as not shown.
        Engine::GameObject* object = FindAnywhere(host->engine(), name);
        return object && object->activeInHierarchy();
    }
    void Tap(const char* name) {
        Engine::GameObject* object = FindAnywhere(host->engine(), name);
        ASSERT_TRUE(object && object->activeInHierarchy()) << name;
        Click(CentreOf(*object->GetComponent<Engine::RectTransform>()));
        host->RunFor(0.3);
    }

    Engine::MemoryStore store;
    Engine::Ref<WinPopup> popup;
};

TEST_F(DoubleCoinsTest, AVideoDoublesTheLevelsCoinsOnceAndThenSharingIsOffered) {
    ASSERT_EQ(popup->coinsEarned, popup->threeStarCoins);
    EXPECT_TRUE(Shown("WatchVideoButton"));
    EXPECT_FALSE(Shown("ShareButton")) << "one button beside the coins";

    Tap("WatchVideoButton");
    EXPECT_EQ(popup->doublecoins, 2 * popup->coinsEarned);
    EXPECT_EQ(popup->levelCoinsText->text, std::to_string(2 * popup->coinsEarned));
    Engine::GameObject* toast = FindAnywhere(host->engine(), "Toast");
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->GetComponent<Engine::Text>()->text,
              std::to_string(2 * popup->coinsEarned) + Platform::Locale::Text("rewards.videoCoinsAdded"));
    host->Step(2);
    EXPECT_FALSE(Shown("WatchVideoButton")) << "no second doubling";
    EXPECT_TRUE(Shown("ShareButton"));

    // A second reward event for the same popup doubles nothing more.
    popup->GetDoubleCoins();
    // Had the level earned 5 coins, the video would have made it 10, and the second call must
    // leave it at 10.
    EXPECT_EQ(popup->doublecoins, 2 * popup->coinsEarned);
}

}  // namespace
}  // namespace Lumora::Testing
