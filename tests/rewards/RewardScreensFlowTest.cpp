/*
 * Runs the whole program with scripted taps and judges it from outside, by its exit code, the
 * dumped scene, its output and the store it leaves behind. A run starts from whatever the data
 * folder holds, so what one run saved is what the next one meets; cases that need a fresh player
 * delete the folder first. Script times are seconds into the run, and the run's length decides
 * which moment the dump shows.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "game/common/StoredFormats.h"
#include "platform/engine/Clock.h"
#include "tests/frontend/ProgramFixture.h"

namespace {

using Lumora::Testing::ProgramTest;
using nlohmann::json;

// The developer screen's buttons and the pages' controls, in the 1080 x 1920 reference space.
constexpr const char* kShowCalendar = "540 540";
constexpr const char* kShowWelcome = "540 740";
constexpr const char* kShowSocial = "540 940";
constexpr const char* kShowScratchCard = "540 1140";
constexpr const char* kTake = "540 1290";
constexpr const char* kOk = "540 1440";
constexpr const char* kLike = "765 660";
constexpr const char* kSubscribe = "765 870";
constexpr const char* kDay4Collect = "240 1152";

// Press and release 0.1 s apart at one point. Tap(1.0, kTake) gives the lines "1.000000 down 540
// 1290" and "1.100000 up 540 1290"; both end in a line break, so taps can be joined with + in the
// order they happen.
std::string Tap(double at, const char* where) {
    return std::to_string(at) + " down " + where + "\n" + std::to_string(at + 0.1) + " up " + where + "\n";
}

class RewardScreensFlowTest : public ProgramTest {
protected:
    // Scene and seed are fixed, so two runs differ only by script, length and stored state.
    json Play(const std::string& script, double seconds) {
        const int code =
            Run("--scene RewardsScene --seed 7 --input-script " + Script("script.txt", script) +
                " --seconds " + std::to_string(seconds) + " --dump-scene " + PathArg("dump.json"));
        EXPECT_EQ(code, 0) << Output();
        return Dump("dump.json");
    }
    std::string StoredString(const std::string& key) { return OpenStore()->GetString(key); }
    int Stored(const std::string& key) { return OpenStore()->GetInt(key); }
    // The toast is looked up among the persistent objects, not in the scene, so one raised on the
    // reward page is still found after the home scene has loaded. A missing or hidden toast gives
    // an empty string.
    static std::string ShownToast(const json& dump) {
        const json* toast = FindByPath(dump["persistent"], "ToastCanvas/ToastPill/Toast");
        return toast && (*toast)["activeInHierarchy"].get<bool>() ? (*toast)["text"].get<std::string>() : "";
    }
};

TEST_F(RewardScreensFlowTest, TheWelcomeGiftIsGrantedOnceHoweverItIsPressedThenHomeLoads) {
    const struct {
        const char* name;
        std::string taps;
    } cases[] = {
        {"take", Tap(1.0, kTake)},
        {"ok", Tap(1.0, kOk)},
        {"take then ok at once", Tap(1.0, kTake) + Tap(1.3, kOk)},
        {"take twice", Tap(1.0, kTake) + Tap(1.25, kTake)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case begins as a new player, so exactly 100 coins means one grant; a second would
        // show as 200.
        std::filesystem::remove_all(DataDir());
        const json dump = Play(Tap(0.5, kShowWelcome) + c.taps, 3.0);
        EXPECT_EQ(Stored("coins"), 100);
        EXPECT_EQ(StoredString("welcomeBonus"), "true");
        EXPECT_EQ(dump["scene"], "HomeScene");
        EXPECT_EQ(ShownToast(dump), "100Coins added Successfully.");
    }
    // Taken once, the gift never shows again.
    const json again = Play(Tap(0.5, kShowWelcome) + Tap(1.0, kTake), 2.0);
    // The data folder of the last case was kept for this run, so the gift is already marked as
    // taken.
    EXPECT_EQ(again["scene"], "RewardsScene");
    EXPECT_FALSE(Shown(again, "Canvas/WelcomeBonus"));
    EXPECT_EQ(Stored("coins"), 100);
}

TEST_F(RewardScreensFlowTest, TheStartUpSceneShowsTheGiftOnTheWayHomeOnce) {
    // With the agreement already accepted, the scene reaches the gift without a tap.
    OpenStore()->SetString("useragreement", "true");
    const auto start = [this](const std::string& script, double seconds) {
        EXPECT_EQ(Run("--scene StartupScene --input-script " + Script("start.txt", script) + " --seconds " +
                      std::to_string(seconds) + " --dump-scene " + PathArg("start.json")),
                  0)
            << Output();
        return Dump("start.json");
    };
    // This run ends with the gift on screen but not taken, so the next run has to show it again
    // for the tap at 3.8 s.
    const json shown = start("", 3.6);
    EXPECT_TRUE(Shown(shown, "Canvas/WelcomeBonus"));
    const json home = start(Tap(3.8, kTake), 6.0);
    EXPECT_EQ(home["scene"], "HomeScene");
    EXPECT_EQ(Stored("coins"), 100);
    EXPECT_EQ(ShownToast(home), "100Coins added Successfully.");
    const json later = start("", 4.5);
    EXPECT_EQ(later["scene"], "HomeScene") << "never again once taken";
    EXPECT_EQ(Stored("coins"), 100);
}

TEST_F(RewardScreensFlowTest, ASocialRewardPaysOnceForAPageThatOpensAndNothingForAnotherAddress) {
    // No run has made the folder yet, and opening a file for writing does not create one.
    std::filesystem::create_directories(DataDir());
    // One web page and one local file address, to set a link that may pay against one that may
    // not. The unnamed stream closes at the end of the statement, so the settings are complete
    // before the program starts.
    std::ofstream(DataDir() / "settings.json")
        << R"({"social": {"pageLink": "https://example.com/lumora", "channelLink": "file:///etc/passwd"}})";
    const json dump =
        Play(Tap(0.5, kShowSocial) + Tap(1.5, kLike) + Tap(2.0, kLike) + Tap(2.5, kSubscribe), 3.0);
    // Two taps on like and one on subscribe still add up to a single payment.
    EXPECT_EQ(Stored("coins"), 100);
    EXPECT_EQ(StoredString("isFBLiked"), "true");
    EXPECT_EQ(StoredString("isSubscribed"), "");
    EXPECT_FALSE(Shown(dump, "Canvas/SocialRewards/FbLikeRow/FbLikeButton"));
    EXPECT_TRUE(Shown(dump, "Canvas/SocialRewards/SubscribeRow/SubscribeButton"));
    EXPECT_NE(Output().find("https://example.com/lumora"), std::string::npos) << Output();

    const json reopened = Play(Tap(0.5, kShowSocial), 1.5);
    EXPECT_FALSE(Shown(reopened, "Canvas/SocialRewards/FbLikeRow/FbLikeButton")) << "each service pays once";
    EXPECT_EQ(Object(reopened, "Canvas/SocialRewards/FbLikeRow/FbLikeText")["text"], "100");
}

TEST_F(RewardScreensFlowTest, TheCalendarOffersTheNextDayThirtyHoursAfterACollection) {
    {
        // The inner scope lets go of the store before the program opens the same data.
        auto store = OpenStore();
        store->SetInt("PreviousBonusCC", 3);
        store->SetInt("dailyrewarddays", 3);
        store->SetString("BonusTakenB", "true");
        // Play passes no clock setting, so the moment is counted back from the current time.
        // Thirty hours are past the 24 that open a new day but short of a second one, which makes
        // day 4 due.
        const auto before = Lumora::Engine::Clock::Now().AddSeconds(-30 * 3600.0);
        store->SetString("LastDayTimeA", Lumora::Game::Common::StoredFormats::WriteMarkedTickText(before));
    }
    const json dump = Play(Tap(0.5, kShowCalendar) + Tap(1.5, kDay4Collect), 2.0);
    EXPECT_EQ(Stored("PreviousBonusCC"), 4);
    // The store began without coins, so 50 is the fourth day's reward alone.
    EXPECT_EQ(Stored("coins"), 50);
    EXPECT_EQ(Stored("dailyrewarddays"), 4);
    EXPECT_EQ(StoredString("BonusTakenB"), "true");
    EXPECT_TRUE(Shown(dump, "Canvas/DailyBonusCalendar/DailyBonusPanel/CollectedPopup"));
    EXPECT_EQ(Object(dump, "Canvas/DailyBonusCalendar/DailyBonusPanel/CollectedPopup/RewardText")["text"],
              "50");
    EXPECT_EQ(ShownToast(dump), "Congratulations you Got Daily Reward of 50 Coins!");
}

TEST_F(RewardScreensFlowTest, TheScratchCardShowsItsPrizeOnceTenSecondsAfterTheFirstPress) {
    // The tap at 0.5 s opens the page and the drag at 1.0 s is the first press on the card, so the
    // prize is due at 11.0 s. The two runs end on either side of that, at 10.8 s and 11.3 s.
    std::string script =
        Tap(0.5, kShowScratchCard) + "1.0 down 300 900\n1.1 move 500 950\n1.2 move 700 980\n1.3 up 700 980\n";
    // Eight more presses must not restart the wait: counted from the last one, at 9 s, the prize
    // would come only at 19 s. Nor may they draw a second prize.
    for (int press = 2; press <= 9; ++press) script += Tap(press, "540 1000");
    const json covered = Play(script, 10.8);
    EXPECT_TRUE(Shown(covered, "Canvas/ScratchCard/Card/CardFront")) << "not before ten seconds";
    EXPECT_FALSE(Object(covered, "Canvas/ScratchCard/Card/Marks")["children"].empty());

    // Cleared so that the longer run repeats the shorter one from the same state.
    std::filesystem::remove_all(DataDir());
    const json revealed = Play(script, 11.3);
    EXPECT_FALSE(Shown(revealed, "Canvas/ScratchCard/Card/CardFront"));
    const std::string prize = Object(revealed, "Canvas/ScratchCard/Card/RewardAmount")["text"];
    // An empty prize would let the search of the log below match any prize line.
    ASSERT_FALSE(prize.empty());
    EXPECT_TRUE(Shown(revealed, "Canvas/ScratchCard/CloseButton"));
    const std::string log = Output();
    EXPECT_NE(log.find("Scratch card prize: " + prize), std::string::npos) << log;
    // First and last match at the same place mean a single line, as the check above has already
    // ruled out none.
    EXPECT_EQ(log.find("Scratch card prize: "), log.rfind("Scratch card prize: ")) << "one prize";
}

}  // namespace
