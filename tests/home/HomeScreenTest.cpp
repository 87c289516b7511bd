/*
 * Runs the program on its home screen with scripted taps and typing, then checks the scene dumped
 * at the end and the store left behind. Tap and Typed produce timed script lines, which the tests
 * join in order of time; RunHome writes them to a file, runs the program and returns the parsed
 * dump. Runs within one test share a data directory, so a second run behaves like the player's
 * next launch, and values put in the store beforehand stand for earlier play. A test that needs a
 * first launch again has to empty that directory.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/frontend/ProgramFixture.h"

namespace {

using nlohmann::json;

// Where the home screen's controls sit, in the 1080 x 1920 reference space.
struct Point {
    int x, y;
};
constexpr Point kNameOkay{540, 1230};
constexpr Point kGreetingOkay{540, 1220};
constexpr Point kSettings{960, 140};
constexpr Point kSound{120, 1760};
constexpr Point kReset{540, 1220};
constexpr Point kSettingsClose{940, 350};
constexpr Point kSettingsSave{540, 1520};
constexpr Point kSoundSliderOffEnd{725, 900};
constexpr Point kHelp{380, 1370};
constexpr Point kAbout{700, 1370};

// The title animation has brought the menu's buttons up by then.
constexpr double kMenuSettled = 2.5;

// A tap is a press and a release at the same point 0.1 s later: Tap(0.5, kSound) gives "0.5 down
// 120 1760" and "0.6 up 120 1760". A run must last past the release for the tap to be complete.
std::string Tap(double at, Point p) {
    std::ostringstream line;
    line << at << " down " << p.x << ' ' << p.y << '\n' << at + 0.1 << " up " << p.x << ' ' << p.y << '\n';
    return line.str();
}

std::string Typed(double at, const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        // The text travels between quotes, so a quote or backslash inside it needs a backslash in
        // front, or the quoted part would end early. Other bytes, UTF-8 and control characters
        // included, go into the script unchanged.
        if (c == '"' || c == '\\') escaped += '\\';
        escaped += c;
    }
    std::ostringstream line;
    line << at << " text \"" << escaped << "\"\n";
    return line.str();
}

class HomeScreenTest : public Lumora::Testing::ProgramTest {
protected:
    // Runs the home screen with the script and dumps the scene at the end.
    json RunHome(const std::string& script, double seconds, const std::string& extra = "") {
        // EXPECT is used because ASSERT can only return from a void function, and this one returns
        // the dump. Both file names are reused by the next run, so a caller compares runs through
        // the json values it holds, not through the files.
        const int code =
            Run("--scene HomeScene --seconds " + std::to_string(seconds) + " --input-script " +
                Script("input.txt", script) + " --dump-scene " + PathArg("dump.json") + " " + extra);
        EXPECT_EQ(code, 0) << Output();
        return Dump("dump.json");
    }
    // A player who entered a name on an earlier launch.
    void SeedReturningPlayer() { OpenStore()->SetInt("playername", 1); }
};

TEST_F(HomeScreenTest, FirstLaunchAsksForTheNameAndAnEmptyNameShowsTheWarningAndStoresNothing) {
    // With no input the warning must be hidden; this run proves that the warning in the next one
    // comes from the tap.
    const json first = RunHome("", 0.5);
    EXPECT_TRUE(Shown(first, "Canvas/EnterPlayerNamePage"));
    EXPECT_FALSE(Shown(first, "Canvas/EnterPlayerNamePage/Panel/WarningImg"));
    EXPECT_FALSE(Shown(first, "Canvas/MenuPage"));

    const json empty = RunHome(Tap(0.4, kNameOkay), 1.0);
    EXPECT_TRUE(Shown(empty, "Canvas/EnterPlayerNamePage/Panel/WarningImg"));
    EXPECT_FALSE(Shown(empty, "Canvas/KrishnaPage"));
    const auto store = OpenStore();
    // Two keys differ only in the case of their first letter: "Playername" holds the text of the
    // name, "playername" the number 1 once a name was entered. Swapping them would break the
    // checks here.
    EXPECT_FALSE(store->HasKey("Playername"));
    EXPECT_EQ(store->GetInt("playername"), 0);
}

TEST_F(HomeScreenTest, ANameIsStoredAsEnteredAndGreetedWithOneCapital) {
    const std::string longName(500, 'x');
    struct Case {
        const char* label;
        std::string typed;
        std::string stored;
        std::string greeted;
    };
    // The greeting raises the first letter and lowers the rest, beyond ASCII too: "éLODIE" becomes
    // "Élodie". A 500-letter name keeps 15 letters, one capital and 14 small, followed by an
    // ellipsis. The last text is split into two literals because a hex escape takes every hex
    // digit after it: "\x01b" would be the single character 0x1B.
    const std::vector<Case> cases = {
        {"mixed case", "aLICE", "aLICE", "Alice"},
        {"accents and an emoji", "éLODIE \U0001F600", "éLODIE \U0001F600", "Élodie \U0001F600"},
        // The greeting cuts a long name short so it stays on the panel; the store keeps it whole.
        {"500 characters", longName, longName, "X" + std::string(14, 'x') + "\u2026"},
        // A keyboard's control characters are not typing: the field leaves them out.
        {"control characters",
         "b\to\x01"
         "b",
         "bob", "Bob"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Without this the flag stored by the previous case would skip the name page, and the
        // typing would reach nothing.
        std::filesystem::remove_all(DataDir());
        const json dump = RunHome(Typed(0.3, c.typed) + Tap(0.5, kNameOkay), 1.2);
        EXPECT_FALSE(Shown(dump, "Canvas/EnterPlayerNamePage"));
        EXPECT_TRUE(Shown(dump, "Canvas/KrishnaPage"));
        const json& name = Object(dump, "Canvas/KrishnaPage/Panel/PlayerNameText");
        EXPECT_EQ(name["text"], c.greeted);
        // However long the name, the label keeps its place inside the panel.
        const json& panel = Object(dump, "Canvas/KrishnaPage/Panel");
        // The left edge must not lie before the panel's left edge, and x plus width must not pass
        // the panel's right edge, which catches a label that grows either way.
        EXPECT_GE(name["rect"]["x"].get<double>(), panel["rect"]["x"].get<double>());
        EXPECT_LE(name["rect"]["x"].get<double>() + name["rect"]["width"].get<double>(),
                  panel["rect"]["x"].get<double>() + panel["rect"]["width"].get<double>());
        const auto store = OpenStore();
        EXPECT_EQ(store->GetString("Playername"), c.stored);
        EXPECT_EQ(store->GetInt("playername"), 1);
    }
}

TEST_F(HomeScreenTest, TheGreetingLeadsToTheMenuAndTheNextLaunchGoesStraightThere) {
    // The two buttons lie only ten units apart on pages shown one after the other, so the time
    // decides which page gets a tap: 0.5 s confirms the name, 1.2 s closes the greeting.
    const json greeted = RunHome(Typed(0.3, "aLICE") + Tap(0.5, kNameOkay) + Tap(1.2, kGreetingOkay), 2.0);
    EXPECT_FALSE(Shown(greeted, "Canvas/KrishnaPage"));
    EXPECT_TRUE(Shown(greeted, "Canvas/MenuPage"));

    const json second = RunHome("", 0.5);
    EXPECT_TRUE(Shown(second, "Canvas/MenuPage"));
    EXPECT_FALSE(Shown(second, "Canvas/EnterPlayerNamePage"));
    EXPECT_FALSE(Shown(second, "Canvas/KrishnaPage"));
    EXPECT_EQ(OpenStore()->GetInt("playername"), 1);
}

TEST_F(HomeScreenTest, ATapBeforeTheMenuHasSprungInOpensNothing) {
    SeedReturningPlayer();
    // The play and settings buttons are still folded away at 0.3 s; an empty spot of the menu too.
    for (const Point p : {Point{540, 1240}, Point{540, 900}, Point{100, 500}}) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        const json dump = RunHome(Tap(0.3, p), 1.0);
        // The scene name shows that no tap started another screen, and the empty popup list that
        // none opened a dialog over this one.
        EXPECT_EQ(dump["scene"], "HomeScene");
        EXPECT_TRUE(dump["openPopups"].empty()) << dump["openPopups"].dump();
    }
}

TEST_F(HomeScreenTest, TheSoundButtonSwitchesTheStoredSwitchAndItsPicture) {
    SeedReturningPlayer();
    // Nothing has set "sound_enabled" yet, so this run also shows that sound starts switched on.
    const json on = RunHome("", 0.5);
    EXPECT_EQ(Object(on, "Canvas/MenuPage/SoundButton/Icon")["sprite"], "UI/IconSoundOn");
    const json off = RunHome(Tap(0.5, kSound), 1.2);
    EXPECT_EQ(Object(off, "Canvas/MenuPage/SoundButton/Icon")["sprite"], "UI/IconSoundOff");
    EXPECT_EQ(OpenStore()->GetInt("sound_enabled"), 0);
}

TEST_F(HomeScreenTest, TheProgressResetLocksTheLevelsAndKeepsEverythingElse) {
    {
        // The block lets go of the store handle before the program runs on the same data; the
        // results are read later through a fresh handle.
        const auto store = OpenStore();
        store->SetInt("playername", 1);
        store->SetInt("next_level", 7);
        for (int level = 1; level <= 6; ++level) {
            store->SetInt("level_stars_" + std::to_string(level), 3);
            store->SetInt("level_score_" + std::to_string(level), 1000 * level);
        }
        store->SetInt("level_stars_45", 2);
        store->SetInt("level_stars_1000", 2);
        store->SetInt("num_coins", 1234);
        store->SetInt("num_lives", 3);
        store->SetInt("num_boosters_1", 2);
    }
    // Settings is tapped at 2.5 s, the reset at 3.5 s and the dump is taken at 4.5 s, so the popup
    // has a second to open before its button is tapped.
    const json dump = RunHome(Tap(kMenuSettled, kSettings) + Tap(kMenuSettled + 1, kReset), kMenuSettled + 2);
    ASSERT_EQ(dump["openPopups"].size(), 1u);
    const json& reset = Object(dump, "Canvas/SettingsPopup/ResetProgressButton");
    EXPECT_EQ(reset["interactable"], false);
    EXPECT_EQ(reset["sprite"], "UI/ButtonGrey");

    const auto store = OpenStore();
    // The fallback of -1 tells a stored 0 from a missing key: the reset writes "next_level",
    // whereas the stars below are removed altogether.
    EXPECT_EQ(store->GetInt("next_level", -1), 0);
    for (int level = 1; level <= 6; ++level) {
        SCOPED_TRACE(level);
        EXPECT_FALSE(store->HasKey("level_stars_" + std::to_string(level)));
        EXPECT_EQ(store->GetInt("level_score_" + std::to_string(level)), 1000 * level);
    }
    EXPECT_FALSE(store->HasKey("level_stars_45"));    // every level of the campaign
    EXPECT_EQ(store->GetInt("level_stars_1000"), 2);  // beyond the levels the reset covers
    EXPECT_EQ(store->GetInt("num_coins"), 1234);
    EXPECT_EQ(store->GetInt("num_lives"), 3);
    EXPECT_EQ(store->GetInt("num_boosters_1"), 2);
}

TEST_F(HomeScreenTest, SettingsKeepTheAvatarUntilSaveAndSwitchSoundAtOnce) {
    SeedReturningPlayer();
    OpenStore()->SetInt("avatar_selected", 0);
    // Opened and closed: opening stores the boy avatar; nothing else changes.
    RunHome(Tap(kMenuSettled, kSettings) + Tap(kMenuSettled + 1, kSettingsClose), kMenuSettled + 2);
    EXPECT_EQ(OpenStore()->GetInt("avatar_selected"), 1);
    // The close button was the last tap here, so this also shows that leaving without Save does
    // not switch the sound off.
    EXPECT_EQ(OpenStore()->GetInt("sound_enabled"), 1);

    // The sound switch acts at once; Save refreshes the menu's sound button.
    const json saved = RunHome(Tap(kMenuSettled, kSettings) + Tap(kMenuSettled + 1, kSoundSliderOffEnd) +
                                   Tap(kMenuSettled + 1.8, kSettingsSave),
                               kMenuSettled + 3);
    EXPECT_TRUE(saved["openPopups"].empty());
    EXPECT_EQ(OpenStore()->GetInt("sound_enabled"), 0);
    EXPECT_EQ(Object(saved, "Canvas/MenuPage/SoundButton/Icon")["sprite"], "UI/IconSoundOff");
}

TEST_F(HomeScreenTest, HelpAndAboutOpenAlertsOverTheSettings) {
    SeedReturningPlayer();
    struct Case {
        Point button;
        const char* title;
    };
    for (const Case& c : {Case{kHelp, "Help"}, Case{kAbout, "About"}}) {
        SCOPED_TRACE(c.title);
        const json dump =
            RunHome(Tap(kMenuSettled, kSettings) + Tap(kMenuSettled + 1, c.button), kMenuSettled + 2);
        // Two popups means the alert lies on top of the settings, which stay open beneath it.
        ASSERT_EQ(dump["openPopups"].size(), 2u);
        EXPECT_EQ(Object(dump, "Canvas/AlertPopup/Title")["text"], c.title);
        const std::string body = Object(dump, "Canvas/AlertPopup/Body")["text"];
        // The title is a plain character pointer, so it is turned into a string first; comparing
        // it directly with "Help" would compare addresses.
        if (std::string(c.title) == "Help") {
            EXPECT_EQ(body, "Do you need help?");
        } else {
            EXPECT_NE(body.find("Lumora team"), std::string::npos) << body;
        }
    }
}

TEST_F(HomeScreenTest, ALaunchWithoutASceneShowsTheSplashThenTheStartupThenHome) {
    // No scene is named, so the program picks its own path. Each of the three runs starts from the
    // beginning and lasts longer than the one before, so each dump catches a later stage.
    ASSERT_EQ(Run("--frames 2 --dump-scene " + PathArg("splash.json")), 0) << Output();
    EXPECT_EQ(Dump("splash.json")["scene"], "SplashIntroScene");
    ASSERT_EQ(Run("--seconds 4 --dump-scene " + PathArg("startup.json")), 0) << Output();
    EXPECT_EQ(Dump("startup.json")["scene"], "StartupScene");
    // A player who has accepted the agreement and taken the welcome gift goes on to home.
    OpenStore()->SetString("useragreement", "true");
    OpenStore()->SetString("welcomeBonus", "true");
    ASSERT_EQ(Run("--seconds 7 --dump-scene " + PathArg("home.json")), 0) << Output();
    const json home = Dump("home.json");
    EXPECT_EQ(home["scene"], "HomeScene");
    EXPECT_TRUE(Shown(home, "Canvas/EnterPlayerNamePage"));
}

TEST_F(HomeScreenTest, HelpAndAnUnknownSceneListTheScenes) {
    EXPECT_EQ(Run("--help"), 0);
    for (const char* scene : {"SplashIntroScene", "HomeScene", "DevGallery"}) {
        EXPECT_NE(Output().find(scene), std::string::npos) << scene;
    }
    // Exit code 2 separates a wrong scene name from the 0 of a normal run. "HomeScene" is not part
    // of "NoSuchScene", so finding it shows that the message lists real scenes.
    EXPECT_EQ(Run("--scene NoSuchScene --frames 1"), 2);
    EXPECT_NE(Output().find("no scene named NoSuchScene"), std::string::npos) << Output();
    EXPECT_NE(Output().find("HomeScene"), std::string::npos) << Output();
}

}  // namespace
