/*
 * Checks who is paid for a watched video, using a fake video source and a grant that only raises a
 * counter on a test screen. A button's request goes to the source, the test then reports the
 * reward as earned, and the grant searches upward from the component that asked to find its
 * screen. Source, grants, settings and store are all set through static calls, so the fixture
 * installs its own and must undo them for later tests.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Settings.h"
#include "core/ToastMessage.h"
#include "game/common/ProgressKeys.h"
#include "game/popups/RewardedVideoGrants.h"
#include "game/ui/RewardedAds.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MemoryStore.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Store.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/locale/Localization.h"

namespace {

using namespace Lumora;
using Game::UI::RewardedAds;
using Type = RewardedAds::RewardType;

// A screen that counts the rewards it was given.
class RewardScreen : public Engine::Behaviour {
public:
    int rewards = 0;
};

// Showing a video only counts it and reports nothing back, so each test decides if and when the
// reward is earned.
class FakeVideos : public Game::UI::RewardedVideoSource {
public:
    bool isRewardedVideoAvailable() override { return loaded; }
    void showRewardedVideo() override { ++shown; }
    bool loaded = true;
    int shown = 0;
};

class RewardedAdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Store::Use(&store);
        previousRoot = Engine::Resources::Root();
        Engine::Resources::SetRoot(LUMORA_SOURCE_DIR "/resources");
        Platform::Locale::LoadFromResources();
        RewardedAds::SetVideoSource(&videos);
        // Replaces the grant for this one type; coins keep the path they already have. Returning
        // false means nothing was given, and then no toast may claim a reward.
        RewardedAds::SetGrant(Type::extrabooster, [](RewardedAds& asker) {
            auto* screen = Game::UI::FindInParents<RewardScreen>(asker.gameObject());
            if (!screen) return false;
            ++screen->rewards;
            return true;
        });
        Core::Settings::Reload();
    }
    void TearDown() override {
        // The source is a member of the fixture, so the static pointer to it has to be cleared
        // before the fixture goes.
        RewardedAds::SetVideoSource(nullptr);
        Game::Popups::RegisterRewardedVideoGrants();
        // Path first, then reload: otherwise the settings one test read from its temporary folder
        // would stay in force for the next. Doing it here covers a test that stops early as well.
        Engine::Application::SetPersistentDataPath("");
        Core::Settings::Reload();
        Engine::Store::Use(nullptr);
        Engine::Resources::SetRoot(previousRoot);
    }

    // A screen with one watch-a-video button promising `type`.
    RewardedAds& Button(RewardScreen& screen, Type type, int coins = 0) {
        // The button is made a child of the screen, which is what lets the grant find that screen
        // by walking up the parents.
        Engine::GameObject& button = Engine::CreateGameObject("WatchVideoButton", &screen.gameObject());
        auto& ads = button.AddComponent<RewardedAds>();
        ads.rewardtype = type;
        ads.videoRewardCoins = coins;
        return ads;
    }
    RewardScreen& Screen(const char* name) {
        return Engine::CreateGameObject(name).AddComponent<RewardScreen>();
    }
    std::string Toast() {
        // There may be no toast object yet, so an empty string also stands for "none was shown".
        auto* toast = Core::ToastMessage::instance.get();
        return toast ? toast->toastString : "";
    }

    Platform::HeadlessHost host;
    Engine::MemoryStore store;
    FakeVideos videos;
    std::string previousRoot;
};

TEST_F(RewardedAdsTest, TheRewardGoesToTheScreenThatAskedNotToTheComponentCreatedLast) {
    RewardScreen& asked = Screen("Asked");
    RewardedAds& button = Button(asked, Type::extrabooster);
    RewardScreen& later = Screen("Later");
    Button(later, Type::extrabooster);
    // The second button has to be the current instance, or the test could not tell the asker from
    // the component created last.
    ASSERT_NE(RewardedAds::instance.get(), &button);

    button.ShowRewardedAds();
    EXPECT_EQ(videos.shown, 1);
    EXPECT_EQ(asked.rewards, 0) << "nothing before the video has earned it";
    // The ad layer hands the reward to the instance, as the network's event arrives.
    RewardedAds::instance->VideoComplete();
    EXPECT_EQ(asked.rewards, 1);
    EXPECT_EQ(later.rewards, 0);
    EXPECT_EQ(Toast(), "Added One Extra Booster Successfully.");

    // A second event without a new request in between: the first one has used the request up.
    RewardedAds::RewardEarned();
    EXPECT_EQ(asked.rewards, 1) << "one reward per video";
}

TEST_F(RewardedAdsTest, NoRewardWithoutAComponentThatAskedOrItsScreen) {
    RewardedAds::RewardEarned();  // no component at all
    EXPECT_EQ(Game::Common::LivesKeys::NumCoins.Get(), 0);

    RewardScreen& screen = Screen("Gone");
    // The request is made while the screen exists and the reward arrives after it is gone. The
    // wallet does not belong to the screen, so a balance of 0 shows that the reward was dropped
    // along with its asker.
    Button(screen, Type::coins, 50).ShowRewardedAds();
    Engine::Destroy(screen.gameObject());
    host.Step();
    RewardedAds::RewardEarned();
    EXPECT_EQ(Game::Common::LivesKeys::NumCoins.Get(), 0) << "the screen that asked has gone";

    // A booster button on no screen that gives boosters: no grant and no toast claiming one.
    Engine::GameObject& loose = Engine::CreateGameObject("Loose");
    auto& ads = loose.AddComponent<RewardedAds>();
    ads.rewardtype = Type::extrabooster;
    // The walk up the parents finds no RewardScreen, so the grant returns false and the toast has
    // to stay empty.
    ads.ShowRewardedAds();
    RewardedAds::RewardEarned();
    EXPECT_EQ(Toast(), "");

    // A type nobody grants (a screen not built yet) and a value outside the enum grant nothing.
    ads.rewardtype = Type::lcdoublescore;
    ads.ShowRewardedAds();
    RewardedAds::RewardEarned();
    ads.rewardtype = static_cast<Type>(9);
    ads.ShowRewardedAds();
    RewardedAds::RewardEarned();
    EXPECT_EQ(Toast(), "");
}

TEST_F(RewardedAdsTest, CoinsGoStraightIntoTheWalletWithTheirToast) {
    // Starting from 120 tells adding from overwriting: 120 + 25 = 145.
    Game::Common::LivesKeys::NumCoins.Set(120);
    RewardScreen& screen = Screen("Map");
    Button(screen, Type::coins, 25).ShowRewardedAds();
    RewardedAds::RewardEarned();
    EXPECT_EQ(Game::Common::LivesKeys::NumCoins.Get(), 145);
    EXPECT_EQ(Toast(), "25Coins Added Successfully.");
}

TEST_F(RewardedAdsTest, WithoutALoadedVideoNothingShowsUnlessTheDeveloperSettingGrantsAtOnce) {
    RewardScreen& screen = Screen("Map");
    RewardedAds& button = Button(screen, Type::extrabooster);
    // With nothing loaded, the request has to stop before it reaches the source, so the count of
    // shown videos stays 0.
    videos.loaded = false;
    EXPECT_FALSE(RewardedAds::VideoAvailable());
    button.ShowRewardedAds();
    EXPECT_EQ(videos.shown, 0);
    EXPECT_EQ(screen.rewards, 0);

    const auto dir =
        std::filesystem::temp_directory_path() / ("lumora-settings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The file is written and closed before the data path points to its folder, and the reload
    // comes last, because only then can it pick the setting up.
    std::ofstream(dir / Core::Settings::kDataFolderFile)
        << R"({"developer": {"grantVideoRewardsAtOnce": true}})";
    Engine::Application::SetPersistentDataPath(dir.string());
    Core::Settings::Reload();
    // `loaded` is still false here, so the setting alone makes a video count as available.
    EXPECT_TRUE(RewardedAds::VideoAvailable());
    button.ShowRewardedAds();
    // No event was reported this time: the reward came within ShowRewardedAds itself, without a
    // video being shown.
    EXPECT_EQ(screen.rewards, 1);
    EXPECT_EQ(videos.shown, 0);
    std::filesystem::remove_all(dir);
}

}  // namespace
