// The back key's quit prompts, the menu ad and the more-games panel as a player meets them: the lumora
// program, headless, on a real store in a data folder, with documents and pictures served from files.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "game/common/StoredFormats.h"
#include "platform/engine/Clock.h"
#include "tests/frontend/ProgramFixture.h"

namespace Lumora::Testing {
namespace {

using nlohmann::json;

struct Point {
    int x;
    int y;
};
// Where things are on the 1080 x 1920 reference screen.
constexpr Point kAnywhere{540, 1650};
constexpr Point kPause{1010, 390};
constexpr Point kOfflineYes{340, 1150};
constexpr Point kOfflineNo{740, 1150};
constexpr Point kOnlineGame1{240, 910};
constexpr Point kOnlineNo{760, 1400};

// Writes a press and a release 0.1 s later as two script lines. Each ends in a newline, so taps
// and key lines can be joined with +. Tap(1.0, kOfflineNo) gives "1.000000 down 740 1150" and
// "1.100000 up 740 1150".
std::string Tap(double at, Point p) {
    const std::string where = " " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
    return std::to_string(at) + " down" + where + std::to_string(at + 0.1) + " up" + where;
}

constexpr const char* kExitOnline = "TOBUMenuAd/ExitPage/ExitWithInternet";
constexpr const char* kExitOffline = "TOBUMenuAd/ExitPage/ExitWithoutInternet";

// Each run is a separate process on the test's data folder, so what one run or SetUp stored is
// there for the next. Checks read the scene dump that the run leaves behind, not live objects.
class CrossPromoFlow : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        // Past the name page, so the home screen opens on its menu, and today's bonus and free spin
        // already taken, so the map opens bare.
        StoreInts(DataDir(), {{"playername", 1}});
        // Taken from the clock, because a fixed day would be in the past when the test runs and
        // the bonus and spin would be due again.
        const std::string today = Game::Common::StoredFormats::WriteDayText(Engine::Clock::Now());
        // The handle is local to SetUp, so it is gone before a test starts the program on the same
        // store.
        auto store = OpenStore();
        store->SetString("date_last_played", today);
        store->SetString("date_last_spin", today);
    }

    // Plays the script in one scene for the given seconds and returns the parsed dump. The scene
    // text goes into the command line as it is, which lets "GameScene --level 5" carry an option
    // of its own. A wrong exit code fails the test with the program's output but does not stop it.
    // Both file names are reused by the next call, so the dump is returned as a value.
    json RunScene(const std::string& scene, const std::string& network, const std::string& script,
                  double seconds, int expectedExit = 0) {
        EXPECT_EQ(
            Run("--scene " + scene + " --network " + network + " --seconds " + std::to_string(seconds) +
                " --input-script " + Script("input.txt", script) + " --dump-scene " + PathArg("dump.json")),
            expectedExit)
            << Output();
        return Dump("dump.json");
    }

    // Searches the dump's "persistent" part, where the quit prompts and the menu ad are found,
    // rather than the scene's own objects. Gives null when nothing has that path.
    static const json* FindPersistent(const json& dump, const std::string& path) {
        return FindByPath(dump["persistent"], path);
    }
    // A missing object fails the test as well as counting as hidden. Without that check, an
    // EXPECT_FALSE on a misspelt or renamed path would pass without having looked at anything.
    static bool PersistentShown(const json& dump, const std::string& path) {
        const json* node = FindPersistent(dump, path);
        EXPECT_TRUE(node) << "no object " << path;
        return node && node->at("activeInHierarchy").get<bool>();
    }
};

TEST_F(CrossPromoFlow, TheBackKeyAsksBeforeQuittingOnEveryScreenWithTheGamesOnlyWhenOnline) {
    struct Case {
        const char* scene;
        std::string before;  // what the player does first
    };
    // The play screen opens on the goals popup; a tap closes it before the key is pressed.
    const Case screens[] = {
        {"HomeScene", ""}, {"LevelScene", ""}, {"GameScene --level 5", Tap(0.3, kAnywhere)}};
    for (const Case& screen : screens) {
        // Three screens by two network states make six runs. In each, one prompt must show and the
        // other must not, so a screen that showed both or neither would fail.
        for (const bool online : {true, false}) {
            SCOPED_TRACE(std::string(screen.scene) + (online ? " online" : " offline"));
            const json dump =
                RunScene(screen.scene, online ? "online" : "offline", screen.before + "1.2 back\n", 1.8);
            EXPECT_EQ(PersistentShown(dump, kExitOnline), online);
            EXPECT_EQ(PersistentShown(dump, kExitOffline), !online);
            EXPECT_TRUE(dump["openPopups"].empty()) << "the prompt is no popup of the screen";
        }
    }
}

TEST_F(CrossPromoFlow, ThePromptClosesWithNoOrTheBackKeyAndQuitsWithYes) {
    // The prompt opens at 0.6 s, the tap on No is released at 1.1 s, and the dump is taken at 1.6
    // s, which leaves half a second for it to close.
    const json no = RunScene("HomeScene", "offline", "0.6 back\n" + Tap(1.0, kOfflineNo), 1.6);
    EXPECT_FALSE(PersistentShown(no, kExitOffline));
    const json again = RunScene("HomeScene", "online", "0.6 back\n1.0 back\n", 1.4);
    EXPECT_FALSE(PersistentShown(again, kExitOnline)) << "a second press takes the prompt away";
    const json stayed = RunScene("HomeScene", "online", "0.6 back\n" + Tap(1.0, kOnlineNo), 1.6);
    EXPECT_FALSE(PersistentShown(stayed, kExitOnline));

    // The run may last 5 s, but the tap on Yes is released at 1.1 s. A time below 2.0 in the dump
    // therefore shows that the tap ended the program, since a run that ignored it would go on to
    // about 5.
    const json quit = RunScene("HomeScene", "offline", "0.6 back\n" + Tap(1.0, kOfflineYes), 5);
    EXPECT_LT(quit["time"].get<double>(), 2.0) << "Yes ends the game at once";
}

TEST_F(CrossPromoFlow, TheBackKeyClosesWhatIsOpenFirst) {
    // The pause button closes the goals popup, then opens the settings, which the key closes.
    const json settings =
        RunScene("GameScene --level 5", "offline", Tap(0.5, kPause) + Tap(1.5, kPause) + "2.3 back\n", 2.8);
    EXPECT_TRUE(settings["openPopups"].empty());
    // The key is pressed once, at 2.3 s. A prompt showing here would mean that the same press
    // closed the settings and was then taken as a wish to quit.
    EXPECT_FALSE(PersistentShown(settings, kExitOffline)) << "one press closes one thing";
}

}  // namespace
}  // namespace Lumora::Testing

namespace Lumora::Testing {
namespace {

// The pieces in quotes and LUMORA_SOURCE_DIR are joined at compile time, so the macro has to be a
// string literal. The result is an absolute file address, which needs no server and can be read
// while the program plays offline.
std::string PictureUrl(const char* name) {
    return "file://" LUMORA_SOURCE_DIR "/tests/crosspromo/pictures/" + std::string(name);
}

// The configuration an earlier launch kept, with the four promoted games and their pictures.
std::string CachedConfiguration(const std::string& showLcAd, const std::string& firstLink) {
    // Attribute names carry the game's number as well: i = 2 writes MoreGames2 with
    // GameTitleName2="Title 2" and teal.png, as even numbers do, while odd ones get orange.png.
    // firstLink replaces the link of game 1 alone.
    std::string games;
    for (int i = 1; i <= 4; ++i) {
        const std::string n = std::to_string(i);
        games += "<MoreGames" + n + " MoreGamesImageUrl" + n + "=\"" +
                 PictureUrl(i % 2 ? "orange.png" : "teal.png") + "\" MoreGamesImageLink" + n + "=\"" +
                 (i == 1 ? firstLink : "https://example.org/game" + n) + "\" GameTitleName" + n +
                 "=\"Title " + n + "\" GameTagLine" + n + "=\"Tag " + n + "\" GameDescription" + n +
                 "=\"About game " + n + "\"/>";
    }
    // Values go in without escaping, so showLcAd, firstLink and the source folder's path must not
    // hold quotes, ampersands or angle brackets, or the document would no longer parse.
    return "<Tobuvale><GameVersion armv7=\"0.1.0\" armv64=\"0.1.0\"/>"
           "<LCAd lcadurl=\"" +
           PictureUrl("orange.png") + "\" lcadlink=\"https://example.org/banner\" showlcad=\"" + showLcAd +
           "\"/>" + games + "<SmallMG_Icons Icon1=\"" + PictureUrl("teal.png") + "\" Icon2=\"" +
           PictureUrl("teal.png") + "\" Icon3=\"" + PictureUrl("teal.png") + "\" Icon4=\"" +
           PictureUrl("teal.png") + "\"/></Tobuvale>";
}

constexpr const char* kPanel = "Canvas/MenuPage/TOBUMoreGames/MoreGamesPanel";

TEST_F(CrossPromoFlow, OfflineThePanelShowsTheGamesOfAnEarlierLaunchWithoutIconOrBanner) {
    // The stream is a temporary that ends with this statement, so the file is flushed and closed
    // before the program starts and reads it.
    std::ofstream(DataDir() / "Quarrylane.xml") << CachedConfiguration("1", "https://example.org/game1");
    const json dump = RunScene("HomeScene", "offline", "", 2.2);
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        const std::string page = std::string(kPanel) + "/Viewport/AllMoreGames/Page" + std::to_string(i);
        EXPECT_EQ(Object(dump, page + "/GameName")["text"], "Title " + std::to_string(i));
        EXPECT_EQ(Object(dump, page + "/GameTag")["text"], "Tag " + std::to_string(i));
        EXPECT_EQ(Object(dump, page + "/GameDesc")["text"], "About game " + std::to_string(i));
        // A picture loaded while the program runs has a sprite name under Runtime/, whereas the
        // panel's built-in one is UI/PromoGame. The prefix thus proves that the cached picture
        // address was used although the network is off.
        EXPECT_TRUE(Object(dump, page + "/Picture")["sprite"].get<std::string>().starts_with("Runtime/"));
        // The cached document names icon pictures and sets showlcad to 1, so it is the missing
        // network that keeps the icons and the banner hidden.
        EXPECT_FALSE(
            Shown(dump, "Canvas/MenuPage/TOBUMoreGames/MoreGamesIcons/MoreGamesIcon" + std::to_string(i)));
    }
    EXPECT_FALSE(Shown(dump, "Canvas/MenuPage/TOBUMoreGames/LcAd")) << "no banner offline";
}

TEST_F(CrossPromoFlow, WithoutACacheOrWithABrokenOneThePanelKeepsItsOwnContent) {
    // No file at all, a document cut off inside a tag, and a complete page of another kind, such
    // as a network's sign-in page.
    for (const char* cache : {"", "<Tobuvale><LCAd lcadurl=\"x\"", "<html>Sign in to the network</html>"}) {
        SCOPED_TRACE(cache);
        // The case without a file has to come first: the data folder is shared by all three runs,
        // and a file written for a later case stays there.
        if (*cache) std::ofstream(DataDir() / "Quarrylane.xml") << cache;
        const json dump = RunScene("HomeScene", "online", "", 2.0);
        // An empty title and the built-in picture show that nothing of the unusable document
        // reached the page.
        EXPECT_EQ(Object(dump, std::string(kPanel) + "/Viewport/AllMoreGames/Page1/GameName")["text"], "");
        EXPECT_EQ(Object(dump, std::string(kPanel) + "/Viewport/AllMoreGames/Page1/Picture")["sprite"],
                  "UI/PromoGame");
        EXPECT_FALSE(Shown(dump, "Canvas/MenuPage/TOBUMoreGames/LcAd"));
    }
}

}  // namespace
}  // namespace Lumora::Testing

namespace Lumora::Testing {
namespace {

constexpr Point kBanner{540, 1520};

TEST_F(CrossPromoFlow, OnlineTheBannerShowsAndOpensOnlyWebAndStoreAddresses) {
    // The second value says whether a tap on the banner may open the link: true for the web
    // address, false for the script.
    for (const auto& [link, opened] :
         {std::pair{"https://example.org/banner", true}, std::pair{"javascript:alert(1)", false}}) {
        SCOPED_TRACE(link);
        std::string cache = CachedConfiguration("1", "https://example.org/game1");
        // The text searched for must match the banner link in CachedConfiguration letter for
        // letter. If it were not found, find would give npos and replace would throw.
        cache.replace(cache.find("https://example.org/banner"),
                      std::string("https://example.org/banner").size(), link);
        std::ofstream(DataDir() / "Quarrylane.xml") << cache;
        const json dump = RunScene("HomeScene", "online", Tap(2.0, kBanner), 2.4);
        EXPECT_TRUE(Shown(dump, "Canvas/MenuPage/TOBUMoreGames/LcAd"));
        EXPECT_TRUE(Object(dump, "Canvas/MenuPage/TOBUMoreGames/LcAd/LcAdImg")["sprite"]
                        .get<std::string>()
                        .starts_with("Runtime/LcAdImg/"));
        // Each message must appear exactly when it is expected, so a link that was both refused
        // and opened would fail. The banner is shown in both cases, which means the link is judged
        // at the tap and does not hide the banner.
        EXPECT_EQ(Output().find("Opening address " + std::string(link)) != std::string::npos, opened)
            << Output();
        EXPECT_EQ(Output().find("Refused to open an address") != std::string::npos, !opened);
    }
}

}  // namespace
}  // namespace Lumora::Testing

namespace Lumora::Testing {
namespace {

// The menu-ad document where the configuration's server keeps it for this game's category.
void WriteMenuAdServer(const std::filesystem::path& server) {
    // Creates the server folder too, not just the one inside it. This has to come first, because
    // an ofstream does not make missing folders and would write nothing.
    std::filesystem::create_directories(server / "commonmenuadxml");
    std::ofstream(server / "config.xml")
        << "<Tobuvale><GameVersion armv7=\"0.1.0\" armv64=\"0.1.0\"/><ShowAds showMenuAd=\"1\" "
           "AdsActive=\"0\" "
           "AdsFrequencyInLevels=\"3\"/><AdsInPages pagetype=\"0_0_0_0_0_0\"/><RateUs RateLevelNum=\"5 15\"/>"
           "<ShareUs ShareLevelNum=\"15 30\"/></Tobuvale>";
    // Gives the three exit games the download texts "1M+", "2M+" and "3M+", all different, so a
    // text that landed at the wrong game would be noticed.
    std::string exits;
    for (int i = 1; i <= 3; ++i) {
        const std::string n = std::to_string(i);
        exits += "<ExitAd" + n + " ExitAdImageLink" + n + "=\"https://example.org/" + n +
                 "\" ExitAdImageUrl" + n + "=\"" + PictureUrl("teal.png") + "\" noOfDownloads=\"" + n +
                 "M+\"/>";
    }
    std::ofstream(server / "commonmenuadxml" / "matchthree.xml")
        << "<GameCategory><commongame MenuAdImageurl=\"" + PictureUrl("orange.png") +
               "\" MenuAdImgLink=\"https://example.org/menu\"/>" + exits + "</GameCategory>";
}

constexpr Point kMenuAdClose{970, 280};

TEST_F(CrossPromoFlow, TheMenuAdShowsOnTheHomeScreenAfterTheStartUpAndClosesWithItsButton) {
    const std::filesystem::path server = dir / "server";
    WriteMenuAdServer(server);
    {
        // The first run gets an empty script, so start-up must reach the home screen without a
        // tap, and these values are stored beforehand for it. The braces end the handle's life
        // before the program opens the same store.
        auto store = OpenStore();
        store->SetString("useragreement", "true");
        store->SetString("welcomeBonus", "true");
    }
    // The server setting names the folder that holds config.xml, so the menu-ad document is looked
    // up beside it. Single quotes keep a path with spaces in one piece, and the closing space
    // separates the options that run adds.
    const std::string network = "--scene StartupScene --network online --remote-config 'file://" +
                                (server / "config.xml").string() +
                                "' --setting 'remoteConfig/server=file://" + server.string() + "' ";
    // Each call starts a new process, so the ad, which shows once per run, comes up again for the
    // second call.
    auto run = [&](double seconds, const std::string& script) {
        EXPECT_EQ(Run(network + "--seconds " + std::to_string(seconds) + " --input-script " +
                      Script("input.txt", script) + " --dump-scene " + PathArg("dump.json")),
                  0)
            << Output();
        return Dump("dump.json");
    };
    // Home follows the start-up at about 3 s; the ad 2 s later, its close button 3 s after that.
    const json shown = run(7, "");
    // Stops here if start-up has not finished, since the ad checks below mean nothing on another
    // screen.
    ASSERT_EQ(shown["scene"], "HomeScene");
    EXPECT_TRUE(PersistentShown(shown, "TOBUMenuAd/MenuAdPopup"));
    EXPECT_TRUE(FindPersistent(shown, "TOBUMenuAd/MenuAdPopup/MenuAdImage")
                    ->at("sprite")
                    .get<std::string>()
                    .starts_with("Runtime/MenuAdImage/"));
    // With home at about 3 s, the ad comes at 5 and its button at 8, so the dump at 7 s falls
    // between the two.
    EXPECT_FALSE(PersistentShown(shown, "TOBUMenuAd/MenuAdPopup/CloseButton")) << "not yet";

    // Its close button closes it; the exit games of the same document wait behind the back key.
    const json closed = run(9.6, Tap(9.0, kMenuAdClose));
    // The tap at 9.0 s comes a second after the button is due, and the dump at 9.6 s leaves time
    // for the ad to close.
    EXPECT_FALSE(PersistentShown(closed, "TOBUMenuAd/MenuAdPopup"));
    // The exit page is hidden at this point, so its text is read through FindPersistent without
    // asking whether it is shown.
    EXPECT_EQ(FindPersistent(closed, "TOBUMenuAd/ExitPage/ExitWithInternet/Downloads2")->at("text"), "2M+");
}

}  // namespace
}  // namespace Lumora::Testing
