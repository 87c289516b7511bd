/*
 * Runs the start-up service inside the test process against a loopback HTTP server, and checks
 * what reaches the menu ad, the quit page and the home screen's more-games panel. SetUp puts an
 * in-memory store and a temporary data folder in place, serves the documents and pictures, and
 * creates the service last. Tests first wait with StepUntil for the menu-ad document, which comes
 * in real time, then open the home screen and move on with RunFor. The current store and
 * isMenuAdShown are process-wide, so TearDown sets them back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>

#include "core/CoreTemplates.h"
#include "game/GameModule.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/MemoryStore.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Store.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "services/MetaModule.h"
#include "services/TOBUConfigs.h"
#include "services/TOBUMenuAd.h"
#include "services/TOBUMoreGames.h"
#include "tests/store/StoreTestSupport.h"
#include "tests/web/WebTestSupport.h"

namespace Lumora::Testing {
namespace {

using Services::TOBUConfigs;
using Services::TOBUMenuAd;

// Reads the picture byte for byte, in binary mode so that no line ending is changed. A file that
// cannot be opened gives an empty string, not an error.
std::string Fixture(const char* name) {
    std::ifstream in(std::string(LUMORA_SOURCE_DIR "/tests/crosspromo/pictures/") + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The remote configuration and the menu-ad document served over loopback HTTP to the service as the
// start-up scene holds it, then the home screen as a player reaches it, once and again.
class MenuAdTest : public NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        Engine::Resources::SetRoot(LUMORA_SOURCE_DIR "/resources");
        // The engine keeps a pointer to this fixture's member, so TearDown has to clear it before
        // the member is destroyed.
        Engine::Store::Use(&store);
        store.SetString("useragreement", "true");
        store.SetInt("playername", 1);
        Engine::Application::SetPersistentDataPath(folder.Path().string());
        Platform::Web::OverrideReachability(Platform::Web::Reachability::LocalArea);
        Core::RegisterCoreTemplates();
        Game::RegisterGameModule(host.engine());
        Services::RegisterMetaModule(host.engine());
        // The flag is static and outlives a test. Left true by an earlier one, it would keep the
        // ad from showing here.
        TOBUConfigs::isMenuAdShown = false;

        server.Serve("/config.xml", {200,
                                     "<Tobuvale><GameVersion armv7=\"1\" armv64=\"1\"/>"
                                     "<ShowAds showMenuAd=\"1\" AdsActive=\"0\" AdsFrequencyInLevels=\"3\"/>"
                                     "<AdsInPages pagetype=\"0_0_0_0_0_0\"/><RateUs RateLevelNum=\"5 15\"/>"
                                     "<ShareUs ShareLevelNum=\"15 30\"/></Tobuvale>"});
        // The three exit games differ on purpose: the first is complete, the second has a picture
        // that answers 404, and the third has a script for a link and no download count. Attribute
        // order varies too, so values must be found by name.
        server.Serve(
            "/commonmenuadxml/matchthree.xml",
            {200, "<GameCategory><commongame MenuAdImageurl=\"" + server.Url("/menu.png") +
                      "\" MenuAdImgLink=\"https://example.org/menu\"/>"
                      "<ExitAd1 ExitAdImageLink1=\"https://example.org/1\" ExitAdImageUrl1=\"" +
                      server.Url("/exit.png") +
                      "\" noOfDownloads=\"10M+\"/>"
                      "<ExitAd2 ExitAdImageUrl2=\"" +
                      server.Url("/missing.png") +
                      "\" ExitAdImageLink2=\"https://example.org/2\" noOfDownloads=\"5M+\"/>"
                      "<ExitAd3 ExitAdImageUrl3=\"" +
                      server.Url("/exit.png") +
                      "\" ExitAdImageLink3=\"javascript:alert(3)\" noOfDownloads=\"\"/></GameCategory>"});
        server.Serve("/menu.png", {200, Fixture("orange.png")});
        server.Serve("/exit.png", {200, Fixture("teal.png")});
        server.Serve("/missing.png", {404, "not here"});

        // Created after all pages are served, and given its addresses and times before the first
        // frame is stepped, so it cannot ask for a page that is not there yet.
        auto& configs = Engine::CreateGameObject("TOBUConfigs").AddComponent<TOBUConfigs>();
        configs.xmlLink = server.Url("/config.xml");
        configs.serverAddress = server.Url("");
        configs.loadingTime = 1000000;  // the test loads the screens itself
        configs.menuAdDelay = 2.0f;
        // The local reference hides the member of the same name, hence this->.
        this->configs = &configs;
    }
    void TearDown() override {
        Engine::Application::SetPersistentDataPath({});
        Engine::Store::Use(nullptr);
        TOBUConfigs::isMenuAdShown = false;
        NetworkTest::TearDown();
    }

    // Steps frames until `done`, for at most a few seconds of real time.
    bool StepUntil(const std::function<bool()>& done) {
        // Measured on the real clock because answers from the server arrive in real time, however
        // many frames are stepped. The condition is asked once more after the loop, so one met by
        // the last frame still counts.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < end) host.Step();
        return done();
    }
    void OpenHome() {
        Engine::LoadScene("HomeScene");
        host.Step(2);
    }
    // Dereferences the instance unchecked, so it may be called only once the object exists. The
    // waits below test TOBUMenuAd::instance first and rely on && to skip Ads() until then.
    TOBUMenuAd& Ads() { return *TOBUMenuAd::instance.get(); }
    bool MenuAdShown() { return Ads().menuAdPopup->activeInHierarchy(); }

    Engine::MemoryStore store;
    StoreTests::TempDir folder;
    Engine::Ref<TOBUConfigs> configs;
};

TEST_F(MenuAdTest, ShowsOncePerRunAfterItsDelayWithTheCloseButtonSpringingInLater) {
    ASSERT_TRUE(StepUntil([&] { return TOBUMenuAd::instance && !Ads().isReadingDocument(); }))
        << "the document is read after a good configuration, before any screen made the object";
    // The picture is a request of its own and can arrive after the document has been read, so it
    // needs a second wait.
    ASSERT_TRUE(StepUntil([&] { return Ads().MenuAdImage->shownSprite() != ""; }));
    EXPECT_TRUE(std::ifstream(folder.File("adsetup.xml")).good()) << "the document is kept";
    EXPECT_EQ(Ads().exitPage->DownloadText[0]->text, "10M+");
    EXPECT_EQ(Ads().exitPage->DownloadText[1]->text, "5M+");
    EXPECT_EQ(Ads().exitPage->DownloadText[2]->text, "");
    EXPECT_EQ(Ads().exitAds[1].ExitAdImg->shownSprite(), "") << "a missing picture keeps the built-in one";

    OpenHome();
    // The delay is set to 2 s: 1.8 s is still short of it, and the 0.4 s added next makes 2.2 s,
    // just past it.
    host.RunFor(1.8);
    EXPECT_FALSE(MenuAdShown()) << "not before the delay";
    host.RunFor(0.4);
    ASSERT_TRUE(MenuAdShown());
    EXPECT_FALSE(Ads().menuAd_CloseBtn->activeSelf());
    // Brings the time to 5.3 s. The ad came at about 2 s and its button follows 3 s later, at
    // about 5, so it is active by now but may still be growing.
    host.RunFor(3.1);
    ASSERT_TRUE(Ads().menuAd_CloseBtn->activeSelf());
    host.RunFor(0.5);
    EXPECT_FLOAT_EQ(Ads().menuAd_CloseBtn->transform().localScale().x, 1.0f) << "grown to full size";

    // The key closes it like its button; a second visit to the home screen shows no ad.
    Engine::InputFrame back;
    // The press is queued as a single input frame, so it acts as one short press and not as a held
    // key.
    back.backPressed = true;
    host.QueueInput(back);
    host.Step(2);
    EXPECT_FALSE(MenuAdShown());
    // Going through another scene makes the return a real second visit. The 3 s that follow
    // outlast the 2 s delay, so an ad that was going to show again would be up by then.
    Engine::LoadScene("LevelScene");
    host.Step(2);
    OpenHome();
    host.RunFor(3);
    EXPECT_FALSE(MenuAdShown()) << "once per run";
}

TEST_F(MenuAdTest, TappingTheAdOpensItsLinkAndAnExitGameOpensOnlyAWebOrStoreLink) {
    ASSERT_TRUE(StepUntil([&] { return TOBUMenuAd::instance && !Ads().isReadingDocument(); }));
    OpenHome();
    host.RunFor(2.5);
    ASSERT_TRUE(MenuAdShown());
    // The list of opened addresses belongs to the whole process and may hold entries from earlier
    // tests, so new ones are counted from here.
    const std::size_t before = Engine::Application::openedUrls().size();
    Ads().MenuAdClicked();
    EXPECT_FALSE(MenuAdShown());
    Ads().exitPage->Game1Clicked();
    Ads().exitPage->Game3Clicked();
    const auto& opened = Engine::Application::openedUrls();
    // Three clicks add two entries, because the third game's link is a script and is not opened.
    // The assertion also guards the two index reads below.
    ASSERT_EQ(opened.size(), before + 2);
    EXPECT_EQ(opened[before], "https://example.org/menu");
    EXPECT_EQ(opened[before + 1], "https://example.org/1");
}

// The configuration an earlier launch kept, as the home screen's panel reads it.
std::string Cache(const char* showLcAd) {
    // Titles run from T1 to T4, so a game filled into the wrong page can be told by its name.
    std::string games;
    for (int i = 1; i <= 4; ++i) {
        const std::string n = std::to_string(i);
        games += "<MoreGames" + n + " MoreGamesImageUrl" + n + "=\"\" MoreGamesImageLink" + n +
                 "=\"https://example.org/" + n + "\" GameTitleName" + n + "=\"T" + n + "\" GameTagLine" + n +
                 "=\"\" GameDescription" + n + "=\"\"/>";
    }
    // The first piece is made a std::string because two plain character pointers cannot be joined
    // with +.
    return std::string("<Tobuvale><LCAd lcadurl=\"\" lcadlink=\"https://example.org/lc\" showlcad=\"") +
           showLcAd + "\"/>" + games +
           "<SmallMG_Icons Icon1=\"\" Icon2=\"\" Icon3=\"\" Icon4=\"\"/></Tobuvale>";
}

TEST_F(MenuAdTest, TheIconShowsOnlyWhenTheBannerIsOnAndOpensAPanelWhosePagesWrapAround) {
    using Services::TOBUMoreGames;
    ASSERT_TRUE(StepUntil([&] { return TOBUMenuAd::instance && !Ads().isReadingDocument(); }));
    TOBUConfigs::isMenuAdShown = true;  // the ad is not what this test looks at
    // Looks up the instance at each call, so after the home screen is loaded again it counts the
    // icons of the new panel.
    auto shownIcons = [] {
        int shown = 0;
        for (const auto& icon : TOBUMoreGames::instance->moreGamesIcon)
            shown += icon->activeInHierarchy() ? 1 : 0;
        return shown;
    };

    // Written before OpenHome, since the panel takes its content from this file when the home
    // screen loads. The same holds for the second version below, which replaces this one.
    std::ofstream(folder.File("Quarrylane.xml")) << Cache("0");
    OpenHome();
    host.RunFor(2);
    ASSERT_TRUE(TOBUMoreGames::instance);
    EXPECT_EQ(shownIcons(), 0) << "showlcad 0: no icon even online";
    EXPECT_FALSE(TOBUMoreGames::instance->lcAdObj->activeSelf());

    std::ofstream(folder.File("Quarrylane.xml")) << Cache("1");
    OpenHome();
    host.RunFor(2);
    // Taken only after the second load, because a reference to the first home screen's panel would
    // not outlive that screen.
    TOBUMoreGames& games = *TOBUMoreGames::instance.get();
    ASSERT_EQ(shownIcons(), 1) << "one icon, picked at random, once the panel has its games";
    EXPECT_TRUE(games.lcAdObj->activeSelf());
    EXPECT_EQ(games.moreGames[3].gameNameText->text, "T4");

    // Compares positions exactly, which works once a slide has ended on one of the stops in val.
    // While the pages are still moving it gives -1, so each click below is followed by 0.7 s of
    // play.
    auto page = [&] {
        for (int i = 0; i < TOBUMoreGames::kPages; ++i) {
            if (games.allMoreGames->transform().localPosition().x == games.val[static_cast<std::size_t>(i)])
                return i;
        }
        return -1;
    };
    // Gives the index of the single lit dot, -1 when none is lit and -2 when several are, so two
    // lit dots can never pass for a right answer.
    auto litDot = [&] {
        int lit = -1;
        for (int i = 0; i < TOBUMoreGames::kPages; ++i) {
            if (games.dotObj[static_cast<std::size_t>(i)]->color == games.dotWhiteClr)
                lit = lit == -1 ? i : -2;
        }
        return lit;
    };
    // The icon's number counts from 1 while page and litDot count from 0, so icon 4 leads to page
    // 3.
    games.MGIconClicked(4);
    host.RunFor(0.7);
    EXPECT_TRUE(games.moreGamesObj->activeInHierarchy());
    EXPECT_EQ(shownIcons(), 0) << "the icon hides while the panel shows";
    EXPECT_EQ(page(), 3);
    EXPECT_EQ(litDot(), 3);
    // The count is still 0, so one step back wraps to 3, the page already in view. Had the icon
    // moved the count to 3, this would end on page 2.
    games.PrevBtnClicked();  // the icon leaves the page count where it was: from the first page, to the last
    host.RunFor(0.7);
    EXPECT_EQ(page(), 3);
    games.NextBtnClicked();
    host.RunFor(0.7);
    EXPECT_EQ(page(), 0) << "next on the last page wraps to the first";
    EXPECT_EQ(litDot(), 0);

    Engine::InputFrame back;
    back.backPressed = true;
    host.QueueInput(back);
    host.Step(2);
    EXPECT_FALSE(games.moreGamesObj->activeInHierarchy()) << "the back key closes the panel";
    EXPECT_EQ(shownIcons(), 1) << "and the icon comes back";
}

}  // namespace
}  // namespace Lumora::Testing
