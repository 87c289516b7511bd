/*
 * Drives the ads manager against the house network, through a real scene with simulated time and
 * input. Each test starts the fixture in a network mode, runs the clock past a loading or playing
 * time, and then checks three things: which ad objects exist, what the wallet holds and whether
 * the scene behind got a click. Start must come before the other helpers, since it creates the
 * manager and the video button they use. Times are built from the network's own constants with
 * small margins, so the checks fall clearly before or after each deadline.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string_view>

#include "game/common/ProgressKeys.h"
#include "game/ui/RewardedAds.h"
#include "platform/ads/HouseAdNetwork.h"
#include "platform/engine/Input.h"
#include "platform/engine/MemoryStore.h"
#include "platform/engine/Store.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "services/AdsManager.h"
#include "tests/ads/FindObject.h"
#include "tests/frontend/FrontendFixture.h"

namespace Lumora::Testing {
namespace {

using Game::UI::RewardedAds;
using Platform::Ads::HouseAdNetwork;
using Services::AdsManager;

// Rewards divides the wallet by this, so 5 coins read as one video paid and 10 as two. It holds
// only while nothing else in a test pays coins.
constexpr int kVideoCoins = 5;

// A scene under the ads, the house network in a mode, and the manager started on it.
class AdsTest : public FrontendTest {
protected:
    // The order matters: the network is in use before the manager is created, and tune changes the
    // manager's switches before the Step at the end runs a frame with them.
    void Start(HouseAdNetwork::Mode mode, const std::function<void(AdsManager&)>& tune = {}) {
        network = std::make_unique<HouseAdNetwork>(mode);
        Platform::Ads::UseNetwork(network.get());
        host->engine().RegisterScene("Under", [this] {
            Engine::GameObject& canvas = Engine::CreateGameObject("Canvas");
            canvas.AddComponent<Engine::Canvas>();
            Engine::RectTransform& rect = Engine::CreateUiObject("SceneButton", &canvas);
            // Anchors from corner to corner with no extra size make the button fill the canvas, so
            // a tap that an ad lets through shows up in sceneClicks wherever it lands.
            rect.anchorMin = {0, 0};
            rect.anchorMax = {1, 1};
            rect.sizeDelta = {0, 0};
            rect.gameObject().AddComponent<Engine::Image>();
            rect.gameObject().AddComponent<Engine::Button>().onClick.AddListener([this] { ++sceneClicks; });
        });
        Engine::Store::Use(&store);
        host->engine().LoadSceneNow("Under");
        Engine::GameObject& object = AdsManager::Create();
        if (tune) tune(*object.GetComponent<AdsManager>());
        // A watch-a-video button of the scene, promising coins.
        auto& asker = Engine::CreateGameObject("VideoButton").AddComponent<RewardedAds>();
        asker.rewardtype = RewardedAds::RewardType::coins;
        asker.videoRewardCoins = kVideoCoins;
        button = &asker;
        host->Step();
    }
    void TearDown() override {
        // The host goes first, while the store and the network that its objects use still exist.
        host.reset();
        Engine::Store::Use(nullptr);
        network.reset();
        Platform::Ads::UseNetwork(nullptr);
        FrontendTest::TearDown();
    }

    AdsManager& Manager() { return *AdsManager::instance.get(); }
    // Videos paid out so far, as the wallet shows them.
    int Rewards() const { return Game::Common::LivesKeys::NumCoins.Get() / kVideoCoins; }
    void WatchVideo() { button->ShowRewardedAds(); }
    Engine::GameObject* Find(std::string_view name) { return FindAnywhere(host->engine(), name); }
    // False both for a missing object and for a hidden one. The tests use Find instead where the
    // object must be gone altogether.
    bool Shown(std::string_view name) {
        Engine::GameObject* object = Find(name);
        return object && object->activeInHierarchy();
    }
    void Tap(std::string_view name) {
        Engine::GameObject* object = Find(name);
        // A failed assertion here leaves only this helper, not the calling test, which goes on to
        // its next line.
        ASSERT_TRUE(object) << name;
        Click(CentreOf(*object->GetComponent<Engine::RectTransform>()));
    }
    void Back() {
        Engine::InputFrame frame;
        frame.backPressed = true;
        host->QueueInput(frame);
        host->Step();
    }

    std::unique_ptr<HouseAdNetwork> network;
    Engine::MemoryStore store;
    Engine::Ref<RewardedAds> button;
    int sceneClicks = 0;
};

TEST_F(AdsTest, AnInterstitialOffersItsCloseButtonOnlyAfterThreeSecondsAndTheNextOneLoadsWhenItCloses) {
    Start(HouseAdNetwork::Mode::Ok);
    EXPECT_FALSE(Manager().isInterstitialAdAvailable()) << "still loading";
    host->RunFor(HouseAdNetwork::kLoadSeconds + 0.1);
    ASSERT_TRUE(Manager().isInterstitialAdAvailable());
    EXPECT_FALSE(Manager().isInterstitialRequested) << "the first load at start is not a request";

    Manager().showInterstitialAd();
    host->Step();
    ASSERT_TRUE(Shown(HouseAdNetwork::kInterstitialName));
    EXPECT_FALSE(Manager().isInterstitialAdAvailable());
    // Stops 0.2 short of the close button's time; the further 0.5 below carries the clock past it.
    host->RunFor(HouseAdNetwork::kInterstitialCloseDelay - 0.2);
    EXPECT_FALSE(Shown(HouseAdNetwork::kInterstitialCloseName));
    // Before the close button, neither a tap nor the back key gets the player out or reaches the scene.
    Click({270, 480});
    Back();
    EXPECT_TRUE(Shown(HouseAdNetwork::kInterstitialName));
    EXPECT_EQ(sceneClicks, 0);
    host->RunFor(0.5);
    ASSERT_TRUE(Shown(HouseAdNetwork::kInterstitialCloseName));

    Tap(HouseAdNetwork::kInterstitialCloseName);
    host->Step();
    // Find and not Shown: a closed ad must be removed, not just hidden.
    EXPECT_FALSE(Find(HouseAdNetwork::kInterstitialName));
    EXPECT_EQ(sceneClicks, 0) << "the closing tap stays with the ad";
    EXPECT_TRUE(Manager().isInterstitialRequested) << "the next one was asked for at once";
    host->RunFor(HouseAdNetwork::kLoadSeconds + 0.1);
    EXPECT_TRUE(Manager().isInterstitialAdAvailable());

    // The back key closes a closable one, as a phone's would.
    Manager().showInterstitialAd();
    host->RunFor(HouseAdNetwork::kInterstitialCloseDelay + 0.1);
    Back();
    EXPECT_FALSE(Find(HouseAdNetwork::kInterstitialName));
}

TEST_F(AdsTest, ARewardedVideoGrantsItsRewardOnceWhenItsCountdownRunsOut) {
    Start(HouseAdNetwork::Mode::Ok);
    std::vector<bool> availability;
    // Added before the first load ends, so the list also catches the first change to true.
    Manager().onRewardedVideoAvailabilityChanged.AddListener([&](bool a) { availability.push_back(a); });
    host->RunFor(HouseAdNetwork::kLoadSeconds + 0.1);
    ASSERT_TRUE(Manager().isRewardedVideoAvailable());

    WatchVideo();
    WatchVideo();  // a second press while it plays starts nothing
    // Half a second before the end, nothing may be paid yet; the 1.0 further on lands about half a
    // second after it.
    host->RunFor(HouseAdNetwork::kVideoSeconds - 0.5);
    EXPECT_TRUE(Shown(HouseAdNetwork::kVideoCountdownName));
    EXPECT_EQ(Rewards(), 0);
    Click({270, 700});
    EXPECT_EQ(sceneClicks, 0) << "the video takes every touch";
    host->RunFor(1.0);
    EXPECT_EQ(Rewards(), 1);
    EXPECT_FALSE(Find(HouseAdNetwork::kVideoName));
    // Long enough for a second payment to show up, had the second press or a repeated callback
    // caused one.
    host->RunFor(HouseAdNetwork::kVideoSeconds + 2);
    EXPECT_EQ(Rewards(), 1) << "one video, one reward";
    EXPECT_TRUE(Manager().isRewardedVideoAvailable()) << "the next video loads after one ends";
    // Loaded, then taken by the playing video, then loaded again. A repeated notice with an
    // unchanged value would fail this too.
    EXPECT_EQ(availability, (std::vector<bool>{true, false, true}));
}

TEST_F(AdsTest, AVideoClosedEarlyByItsButtonOrTheBackKeyGrantsNothing) {
    Start(HouseAdNetwork::Mode::Ok);
    struct Case {
        const char* name;
        bool byBackKey;
    };
    // Both cases run in one session, so the second also needs a new video to load after the first
    // was closed, and the wallet must stay at 0 across both.
    for (const Case& c : {Case{"close button", false}, Case{"back key", true}}) {
        SCOPED_TRACE(c.name);
        host->RunFor(HouseAdNetwork::kLoadSeconds + 0.1);
        ASSERT_TRUE(Manager().isRewardedVideoAvailable());
        WatchVideo();
        host->RunFor(5);
        if (c.byBackKey)
            Back();
        else
            Tap(HouseAdNetwork::kVideoCloseName);
        host->Step();
        EXPECT_FALSE(Find(HouseAdNetwork::kVideoName));
        // A whole video length after the closing, a countdown still running unseen would have paid
        // by now.
        host->RunFor(HouseAdNetwork::kVideoSeconds);
        EXPECT_EQ(Rewards(), 0);
        EXPECT_EQ(sceneClicks, 0);
    }
}

TEST_F(AdsTest, AVideoWhoseAskingButtonIsGoneOrThatNoButtonAskedForGrantsNothing) {
    Start(HouseAdNetwork::Mode::Ok);
    host->RunFor(HouseAdNetwork::kLoadSeconds + 0.1);
    WatchVideo();
    Engine::Destroy(button->gameObject());  // the screen went while the video played
    // The extra second also gives the next video time to load, which the assertion below needs.
    host->RunFor(HouseAdNetwork::kVideoSeconds + 1);
    EXPECT_EQ(Rewards(), 0);
    ASSERT_TRUE(Manager().isRewardedVideoAvailable());
    // Asked of the manager directly, past the RewardedAds button, so no one is there to receive
    // the reward.
    Manager().showRewardedVideo();
    host->RunFor(HouseAdNetwork::kVideoSeconds + 1);
    EXPECT_FALSE(Find(HouseAdNetwork::kVideoName)) << "the video ran to its end";
    EXPECT_EQ(Rewards(), 0);
}

TEST_F(AdsTest, APausedAppHoldsTheVideosCountdown) {
    Start(HouseAdNetwork::Mode::Ok);
    host->RunFor(HouseAdNetwork::kLoadSeconds + 0.1);
    WatchVideo();
    host->RunFor(2);
    host->engine().SetApplicationPaused(true);
    EXPECT_TRUE(network->paused()) << "the network hears of the pause";
    // A full video length passes under the pause; a countdown still running would end and pay
    // here.
    host->RunFor(HouseAdNetwork::kVideoSeconds);
    EXPECT_EQ(Rewards(), 0);
    host->engine().SetApplicationPaused(false);
    EXPECT_FALSE(network->paused());
    // With the 2 seconds played before the pause this makes the video's length plus 1, so it ends.
    // Had the countdown started over, it would still be a second short and the reward missing.
    host->RunFor(HouseAdNetwork::kVideoSeconds - 1);
    EXPECT_EQ(Rewards(), 1);
}

TEST_F(AdsTest, InTheFailModeNothingLoadsAndTheShowCallsDoNothing) {
    Start(HouseAdNetwork::Mode::Fail);
    host->RunFor(2);
    EXPECT_FALSE(Manager().isInterstitialAdAvailable());
    EXPECT_FALSE(Manager().isRewardedVideoAvailable());
    EXPECT_FALSE(Manager().isBannerAdAvailable);
    Manager().showInterstitialAd();
    WatchVideo();
    // Waits a whole video's length, so that a video which started after all would have had time to
    // pay.
    host->RunFor(HouseAdNetwork::kVideoSeconds + 1);
    EXPECT_FALSE(Find(HouseAdNetwork::kInterstitialName));
    EXPECT_FALSE(Find(HouseAdNetwork::kVideoName));
    EXPECT_FALSE(Find(HouseAdNetwork::kBannerName));
    EXPECT_EQ(Rewards(), 0);
}

TEST_F(AdsTest, InTheInstantModeAVideoEndsAtOnceWithItsReward) {
    Start(HouseAdNetwork::Mode::Instant);
    host->RunFor(HouseAdNetwork::kLoadSeconds + 0.1);
    WatchVideo();
    // Two frames are enough here, with no countdown to wait for.
    host->Step(2);
    EXPECT_EQ(Rewards(), 1);
    EXPECT_FALSE(Find(HouseAdNetwork::kVideoName));
}

TEST_F(AdsTest, SwitchesThatAreOffKeepTheirKindOfAdAway) {
    // The network itself would deliver in this mode, so whatever stays away below is held back by
    // the manager's switches.
    Start(HouseAdNetwork::Mode::Ok,
          [](AdsManager& m) { m.usingInterstitialAds = m.usingRewardedVideoAds = m.usingBannerAds = false; });
    host->RunFor(1);
    Manager().showInterstitialAd();
    WatchVideo();
    host->RunFor(1);
    EXPECT_FALSE(Find(HouseAdNetwork::kInterstitialName));
    EXPECT_FALSE(Find(HouseAdNetwork::kVideoName));
    EXPECT_FALSE(Find(HouseAdNetwork::kBannerName));
    EXPECT_FALSE(Manager().isRewardedVideoAvailable());
}

TEST_F(AdsTest, TheBannerStandsAtItsEdgeAndASecondManagerDestroysItself) {
    Start(HouseAdNetwork::Mode::Ok,
          [](AdsManager& m) { m.bannerPosition = AdsManager::BannerPosition::Top; });
    host->RunFor(HouseAdNetwork::kLoadSeconds + 0.1);
    EXPECT_TRUE(Manager().isBannerAdAvailable);
    Engine::GameObject* banner = Find(HouseAdNetwork::kBannerName);
    ASSERT_TRUE(banner);
    const auto rect = banner->GetComponent<Engine::RectTransform>()->ScreenRect();
    EXPECT_NEAR(rect.y, 0, 1) << "at the top edge";
    EXPECT_NEAR(rect.width, kWidth, 1);
    // The scene lays out in the rest of the screen, so the banner hides none of it.
    const auto sceneRect = [this] {
        // Looked up and measured anew at each call, so the checks after hiding and showing the
        // banner see the current layout.
        return Engine::Find("Canvas/SceneButton")->GetComponent<Engine::RectTransform>()->ScreenRect();
    };
    EXPECT_NEAR(sceneRect().y, rect.height, 1);
    // The lower edge stays at the screen's bottom: the scene gets shorter by the banner's height
    // and is not just pushed down.
    EXPECT_NEAR(sceneRect().y + sceneRect().height, kHeight, 1);
    Manager().hideBanner();
    EXPECT_FALSE(banner->activeSelf());
    EXPECT_NEAR(sceneRect().y, 0, 1) << "a hidden banner gives its strip back";
    Manager().ShowBanner();
    EXPECT_TRUE(banner->activeSelf());
    EXPECT_NEAR(sceneRect().y, rect.height, 1);

    AdsManager* first = &Manager();
    AdsManager::Create();
    // Gives the second manager the frames it needs to start and be destroyed.
    host->Step(2);
    EXPECT_EQ(AdsManager::instance.get(), first);
    int managers = 0;
    // The instance check alone would miss a leftover second object, so the persistent roots are
    // counted by name.
    for (const auto& root : host->engine().persistentScene().roots())
        managers += root->name == AdsManager::kObjectName ? 1 : 0;
    EXPECT_EQ(managers, 1);
}

}  // namespace
}  // namespace Lumora::Testing
