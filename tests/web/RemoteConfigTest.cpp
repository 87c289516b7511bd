/*
 * Tests how the TOBUConfigs service takes its switches from a downloaded document and how it acts
 * on them. The first fixture serves documents from a loopback server, steps the headless host
 * until the request is done, then checks which fields changed and whether the cache file was
 * replaced. The second sets the switches by hand, sends page reports, and reads the interstitial
 * count and the popups open on a screen. The store, the identity and the data path are set through
 * static calls, so what a test sets has to be undone before the next one.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "core/BaseScene.h"
#include "platform/engine/Application.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MemoryStore.h"
#include "platform/engine/Store.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/RectTransform.h"
#include "services/StartupScene.h"
#include "services/TOBUConfigs.h"
#include "tests/store/StoreTestSupport.h"
#include "tests/web/WebTestSupport.h"

namespace Lumora::Testing {
namespace {

using Services::TOBUConfigs;
using Pagetype = TOBUConfigs::Pagetype;

// A document with every switch; parts are swapped out per case.
struct Document {
    // The parts stand in the order in which the service's results depend on them: a part it cannot
    // take leaves the later ones without effect. The two versions differ so that a match with
    // either can be tested separately.
    std::string version = R"(<GameVersion armv7="2.0" armv64="2.1"/>)";
    std::string ads = R"(<ShowAds showMenuAd="1" AdsActive="1" AdsFrequencyInLevels="3"/>)";
    std::string pages = R"(<AdsInPages pagetype="1_0_0_1_0_0"/>)";
    std::string rate = R"(<RateUs RateLevelNum="5 15"/>)";
    std::string share = R"(<ShareUs ShareLevelNum="15 30"/>)";

    // With the parts unaltered this gives 244 bytes; the version element ends at byte 71 and the
    // ads element at byte 135. The truncated case cuts by those positions, so a longer part ahead
    // of the cut changes what it leaves whole.
    std::string Text() const {
        return "<?xml version=\"1.0\"?>\n<Tobuvale>" + version + ads + pages + rate + share + "</Tobuvale>\n";
    }
};

// A well-formed document whose versions read "old". If a failed download made the service fall
// back on the cache, "old" would turn up in armv7Num, which those cases expect to be empty.
constexpr const char* kPreviousCache = "<Tobuvale><GameVersion armv7=\"old\" armv64=\"old\"/></Tobuvale>";

class RemoteConfigTest : public NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        // The engine gets a pointer to the fixture's own store, so TearDown has to take it back
        // before the member is destroyed.
        Engine::Store::Use(&store);
        store.SetString("useragreement", "true");
        Engine::Application::SetPersistentDataPath(folder.Path().string());
        Engine::Application::SetIdentity("1.0", "org.lumora.test");
        std::string error;
        // With a cache already in place, a test can tell a file left alone from one that was
        // replaced.
        ASSERT_TRUE(Engine::WriteFileAtomically(CacheFile(), kPreviousCache, error));
    }
    void TearDown() override {
        Engine::Application::SetPersistentDataPath({});
        Engine::Application::SetIdentity({}, {});
        Engine::Store::Use(nullptr);
        NetworkTest::TearDown();
    }

    std::string CacheFile() const { return folder.File(TOBUConfigs::kCacheFile); }

    // The service as the start-up scene holds it, with the values a designer set, fetching `address`
    // once its first frames have run.
    TOBUConfigs& Launch(const std::string& address) {
        auto& configs = Engine::CreateGameObject("TOBUConfigs").AddComponent<TOBUConfigs>();
        configs.xmlLink = address;
        configs.loadingTime = 1000000;  // stays on the start-up step throughout
        // Differs from the 3 in the test document, so a frequency of 7 after a fetch means the
        // document's value was not applied.
        configs.adsFrequencyInLvls = 7;
        return configs;
    }
    // Steps frames until the request is done or five seconds of real time have passed. The request
    // pointer is null until the service starts its fetch, hence the check on it in the loop and in
    // the result. False means that the fetch never started or never ended.
    bool RunUntilFetched(TOBUConfigs& configs) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!(configs.www && configs.www->isDone()) && std::chrono::steady_clock::now() < end) host.Step();
        // One more frame after the request is done, so the values are not read in the same step in
        // which the download ended.
        host.Step();
        return configs.www && configs.www->isDone();
    }

    Engine::MemoryStore store;
    StoreTests::TempDir folder;
};

TEST_F(RemoteConfigTest, EachDocumentEndsAsItsPartsAllow) {
    Document good;
    Document missing;
    missing.ads = R"(<ShowAds showMenuAd="1" AdsActive="1"/>)";
    Document fiveFlags;
    fiveFlags.pages = R"(<AdsInPages pagetype="1_0_0_1_0"/>)";
    Document notANumber;
    notANumber.ads = R"(<ShowAds showMenuAd="1" AdsActive="yes" AdsFrequencyInLevels="3"/>)";
    Document oneRateLevel;
    oneRateLevel.rate = R"(<RateUs RateLevelNum="5"/>)";
    // A good document followed by a comment that alone reaches the size limit. It is still
    // well-formed, so only its size can be the reason to refuse it.
    const std::string big =
        good.Text() + "<!--" + std::string(Platform::Web::limits().documentBytes, 'x') + "-->";

    // The defaults describe a service that no document has touched, so a case whose download must
    // change nothing is written as empty braces.
    struct Expected {
        std::string armv7;      // the old value is empty
        int showAds = 0;        // editor value 0
        int frequency = 7;      // editor value 7
        std::size_t flags = 0;  // none before a download
        std::size_t rateLevels = 0;
        bool updateCheck = false;
        bool cacheReplaced = false;
    };
    struct Case {
        const char* name;
        Reply reply;
        Expected expected;
    };
    // Version, ads, pages and rate take effect in that order, and the first part that fails ends
    // it: values before it stay applied, later ones keep what they had. Without
    // AdsFrequencyInLevels, showAds is already 1, but the frequency stays 7 and there are no page
    // flags. The version check is reached only when the parts were accepted, so a partly applied
    // document asks for no popup. The cache follows another rule: a whole document of the right
    // kind replaces it even if one of its parts fails.
    const Case cases[] = {
        {"good", {200, good.Text()}, {"2.0", 1, 3, 6, 2, true, true}},
        {"an attribute missing", {200, missing.Text()}, {"2.0", 1, 7, 0, 0, false, true}},
        {"five page flags", {200, fiveFlags.Text()}, {"2.0", 1, 3, 0, 0, false, true}},
        {"a switch that is no number", {200, notANumber.Text()}, {"2.0", 0, 7, 0, 0, false, true}},
        {"one rate level", {200, oneRateLevel.Text()}, {"2.0", 1, 3, 6, 0, false, true}},
        {"truncated", {200, good.Text().substr(0, 120), Delivery::Unannounced}, {}},
        {"a captive portal's page", {200, "<html><head><title>Log in</title></head></html>"}, {}},
        {"an error page", {500, good.Text()}, {}},
        {"oversized", {200, big, Delivery::Chunked}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // The previous case may have replaced the cache, so it is put back before each launch.
        ASSERT_TRUE(Engine::WriteFileAtomically(CacheFile(), kPreviousCache, error));
        server.Serve("/config.xml", c.reply);
        TOBUConfigs& configs = Launch(server.Url("/config.xml"));
        ASSERT_TRUE(RunUntilFetched(configs));
        // The truncated case shows that a document is judged before it is read: its 120 bytes hold
        // the version element whole and end inside the name AdsFrequencyInLevels, yet armv7Num
        // must stay empty.
        EXPECT_EQ(configs.armv7Num, c.expected.armv7);
        EXPECT_EQ(configs.showAds, c.expected.showAds);
        EXPECT_EQ(configs.adsFrequencyInLvls, c.expected.frequency);
        EXPECT_EQ(configs.adsInPageType.size(), c.expected.flags);
        EXPECT_EQ(configs.RateData.size(), c.expected.rateLevels);
        // With no screen to open on, a popup the version check asks for waits.
        EXPECT_EQ(configs.updatePopupPending, c.expected.updateCheck);
        // The cache has to hold the reply byte for byte, not a rewritten form of what was parsed.
        EXPECT_EQ(StoreTests::ReadFileBytes(CacheFile()),
                  c.expected.cacheReplaced ? c.reply.body : std::string(kPreviousCache));
        // Each case launches its own service, so the used one is destroyed and a frame run before
        // the next.
        Engine::Destroy(configs.gameObject());
        host.Step();
    }
}

TEST_F(RemoteConfigTest, ASlowDocumentLetsTheFramesRunAndChangesNothing) {
    Platform::Web::Limits quick = Platform::Web::limits();
    // At 20 ms a byte the 244 bytes would need almost five seconds, so the 300 ms limit ends the
    // download after about 15 of them.
    quick.totalTimeoutMs = 300;
    Platform::Web::SetLimits(quick);
    server.Serve("/config.xml", Reply::Dripping(Document().Text(), std::chrono::milliseconds(20)));
    TOBUConfigs& configs = Launch(server.Url("/config.xml"));
    const std::uint64_t before = Engine::Time::frameCount();
    ASSERT_TRUE(RunUntilFetched(configs));
    // A fetch that blocked would let one frame pass, or a few; more than 15 within the time limit
    // means the frames ran on beside it.
    EXPECT_GT(Engine::Time::frameCount() - before, 15u);
    EXPECT_FALSE(configs.www->succeeded());
    EXPECT_TRUE(configs.armv7Num.empty());
    EXPECT_EQ(StoreTests::ReadFileBytes(CacheFile()), kPreviousCache);
}

// The check compares text for equality and does not order versions. Against 2.0 and 2.1, the newer
// 2.2 still asks for the popup, and so does "2", though as a number it equals 2.0.
TEST_F(RemoteConfigTest, TheVersionCheckLooksForEitherBuildsVersion) {
    struct Case {
        const char* version;
        bool popup;
    } const cases[] = {{"2.0", false}, {"2.1", false}, {"2.2", true}, {"2", true}};
    server.Serve("/config.xml", {200, Document().Text()});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        Engine::Application::SetIdentity(c.version, "org.lumora.test");
        TOBUConfigs& configs = Launch(server.Url("/config.xml"));
        ASSERT_TRUE(RunUntilFetched(configs));
        EXPECT_EQ(configs.updatePopupPending, c.popup);
        Engine::Destroy(configs.gameObject());
        host.Step();
    }
}

// Page reports on a service whose switches came from a document, with a screen to open popups on.
class PageReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Store::Use(&store);
        store.SetString("useragreement", "true");
        for (const std::string_view path : {TOBUConfigs::kRatePopup, TOBUConfigs::kSharePopup}) {
            // Bare objects stand in for the popups, named by what follows the first slash of the
            // path, which is the name the tests compare. Without a slash, find gives npos, adding
            // 1 wraps to 0, and the whole path becomes the name.
            host.engine().RegisterTemplate(
                std::string(path), [path](Engine::GameObject* parent) -> Engine::GameObject& {
                    return Engine::CreateGameObject(std::string(path.substr(path.find('/') + 1)), parent);
                });
        }
        auto& screen = Engine::CreateGameObject("Screen").AddComponent<Core::BaseScene>();
        screen.canvas = &Engine::CreateUiObject("Canvas", nullptr).gameObject();
        scene = &screen;
        configs = &Engine::CreateGameObject("TOBUConfigs").AddComponent<TOBUConfigs>();
        configs->loadingTime = 1000;
        // This file does not exist, so the fetch fails and the switches set by hand below stay in
        // force.
        configs->xmlLink = "file:///nonexistent/config.xml";
        configs->showAds = 1;
        // The two flags that are set belong to menu and levelcomplete, the pages on which the
        // tests expect interstitials.
        configs->adsInPageType = {1, 0, 0, 1, 0, 0};
        configs->adsFrequencyInLvls = 3;
        configs->RateData = {5, 15};
        configs->ShareData = {15, 30};
        host.Step();
    }
    // The store is declared after the host and so is destroyed before it; it is detached here
    // while both still exist.
    void TearDown() override { Engine::Store::Use(nullptr); }

    // Interstitials shown by reporting `page` for each level in turn.
    std::vector<int> ShownAfter(Pagetype page, std::initializer_list<int> levels) {
        std::vector<int> shown;
        for (const int level : levels) {
            const int before = configs->interstitialsShown;
            Core::PageReport::Send(page, level);
            if (configs->interstitialsShown > before) shown.push_back(level);
        }
        return shown;
    }
    std::vector<std::string> OpenPopupNames() {
        std::vector<std::string> names;
        for (const Engine::GameObject* popup : scene->OpenPopups()) names.push_back(popup->name);
        return names;
    }

    Platform::HeadlessHost host;
    Engine::MemoryStore store;
    Core::BaseScene* scene = nullptr;
    TOBUConfigs* configs = nullptr;
};

TEST_F(PageReportTest, InterstitialsFollowThePageFlagsAndTheFrequency) {
    EXPECT_EQ(ShownAfter(Pagetype::menu, {0}), std::vector<int>{0});
    // The frequency counts completions, not level numbers: with 3, the third report shows one,
    // which here is level 4 and not level 3. The menu report before it did not count.
    EXPECT_EQ(ShownAfter(Pagetype::levelcomplete, {2, 3, 4}), std::vector<int>{4});
    // From level 9 on, each completion shows an interstitial whatever the count.
    EXPECT_EQ(ShownAfter(Pagetype::levelcomplete, {12, 12, 12}), (std::vector<int>{12, 12, 12}));
    // Completions from level 9 count too: after six so far, the third of these is the ninth.
    EXPECT_EQ(ShownAfter(Pagetype::levelcomplete, {1, 1, 1}), std::vector<int>{1});
    EXPECT_TRUE(ShownAfter(Pagetype::levelselection, {1}).empty());
    EXPECT_TRUE(ShownAfter(Pagetype::levelfail, {3, 3}).empty());
    EXPECT_TRUE(ShownAfter(Pagetype::pause, {3}).empty());
    EXPECT_TRUE(ShownAfter(Pagetype::playarea, {3}).empty());

    // A frequency of 0 turns off the counted interstitials of levels 1 to 8, but those from level
    // 9 on still show.
    configs->adsFrequencyInLvls = 0;
    EXPECT_TRUE(ShownAfter(Pagetype::levelcomplete, {1, 2, 3, 4, 5, 6, 7, 8}).empty());
    EXPECT_EQ(ShownAfter(Pagetype::levelcomplete, {9, 10}), (std::vector<int>{9, 10}));

    configs->showAds = 0;
    EXPECT_TRUE(ShownAfter(Pagetype::menu, {0}).empty());
    EXPECT_TRUE(ShownAfter(Pagetype::levelcomplete, {12}).empty());
}

// Level 15 is in both RateData and ShareData, so it opens both popups, rate first; level 6 is in
// neither. The checks at 0.9 and 1.2 seconds bracket the one-second delay.
TEST_F(PageReportTest, RateAndSharePopupsOpenASecondAfterTheirLevels) {
    struct Case {
        int level;
        std::vector<std::string> popups;
    } const cases[] = {
        {5, {"RatePopup"}},
        {15, {"RatePopup", "SharePopup"}},
        {30, {"SharePopup"}},
        {6, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Core::PageReport::Send(Pagetype::levelcomplete, c.level);
        host.RunFor(0.9);
        EXPECT_TRUE(OpenPopupNames().empty());
        host.RunFor(0.3);
        EXPECT_EQ(OpenPopupNames(), c.popups);
        while (!scene->OpenPopups().empty()) scene->ClosePopup();
        host.RunFor(0.5);
    }
}

TEST_F(PageReportTest, TheUpdatePopupOpensOnTheScreenAndLeadsToTheStorePage) {
    // The popups from SetUp are bare objects, while this test needs the real one with its
    // component, whose button it presses.
    Services::RegisterStartupScene(host.engine());
    Engine::Application::SetIdentity("1.0", "org.lumora.test");
    configs->currentVersionNum = "1.0";
    configs->armv7Num = "1.1";
    configs->armv64Num = "1.2";
    configs->ShowGameUpdatePopup();
    host.Step(2);
    ASSERT_EQ(OpenPopupNames(), std::vector<std::string>{"UpdateGamePopup"});
    // With a screen to open on, the request is used up and no longer pending, unlike in the fetch
    // tests above.
    EXPECT_FALSE(configs->updatePopupPending);
    auto* popup = scene->OpenPopups().front()->GetComponent<Services::UpdateGamePopup>();
    ASSERT_NE(popup, nullptr);
    popup->OkayBtnClicked();
    EXPECT_EQ(Engine::Application::openedUrls().back(), "market://details?id=org.lumora.test");
    host.RunFor(1);
    EXPECT_TRUE(OpenPopupNames().empty());
    // This fixture's TearDown leaves the identity alone, so the test clears it itself.
    Engine::Application::SetIdentity({}, {});
}

}  // namespace
}  // namespace Lumora::Testing
