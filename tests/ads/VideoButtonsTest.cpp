// Watch-a-video buttons as a player meets them: the lumora program, headless, on a real store, with
// the house ads loading, failing or ending at once.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/frontend/ProgramFixture.h"

namespace Lumora::Testing {
namespace {

constexpr const char* kVideoButton = "Canvas/NoMovesOrTimePopup/WatchVideoButton";
constexpr const char* kOutOfTime = "Canvas/NoMovesOrTimePopup";

std::string Tap(double at, double x, double y) {
    const std::string where = " " + std::to_string(x) + " " + std::to_string(y) + "\n";
    return std::to_string(at) + " down" + where + std::to_string(at + 0.05) + " up" + where;
}

// A level of two seconds, so the offer of more time comes at once after the goals popup is tapped away.
class VideoButtonsTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        std::ifstream in(LUMORA_SOURCE_DIR "/resources/Levels/3.json");
        nlohmann::json level = nlohmann::json::parse(in);
        level["limitType"] = "Time";
        level["limit"] = 2;
        std::ofstream(dir / "short.json") << level.dump();
    }

    // Plays the short level in `mode` with `script` after the goals popup's tap, and dumps at `seconds`.
    nlohmann::json Play(const std::string& mode, const std::string& script, double seconds) {
        StoreInts(DataDir(), {{"num_lives", 5}, {"num_coins", 0}});
        const std::string input = Script("input.txt", Tap(0.3, 540, 1650) + script);
        EXPECT_EQ(
            Run("--scene GameScene --level " + PathArg("short.json") + " --ads " + mode + " --input-script " +
                input + " --seconds " + std::to_string(seconds) + " --dump-scene " + PathArg("dump.json")),
            0)
            << Output();
        return Dump("dump.json");
    }

    std::vector<std::string> OpenPopups(const nlohmann::json& dump) { return dump["openPopups"]; }
};

TEST_F(VideoButtonsTest, TheVideoButtonShowsOnlyWhileAVideoIsLoadedAndTheFailModeShowsNoAd) {
    const nlohmann::json ok = Play("ok", "", 4.5);
    EXPECT_TRUE(Shown(ok, kVideoButton));
    const nlohmann::json fail = Play("fail", "", 4.5);
    EXPECT_EQ(OpenPopups(fail), std::vector<std::string>{kOutOfTime});
    EXPECT_FALSE(Shown(fail, kVideoButton));
    const std::string persistent = fail["persistent"].dump();
    EXPECT_EQ(persistent.find("\"Interstitial\""), std::string::npos);
    EXPECT_EQ(persistent.find("\"RewardedVideo\""), std::string::npos);
}

TEST_F(VideoButtonsTest, AWatchedVideoBuysTheTimeOnceAndOneClosedEarlyBuysNothing) {
    const nlohmann::json first = Play("ok", "", 4.0);
    const auto& rect = Object(first, kVideoButton)["rect"];
    const double x = rect["x"].get<double>() + rect["width"].get<double>() / 2;
    const double y = rect["y"].get<double>() + rect["height"].get<double>() / 2;

    // Watched to the end: the popup goes and play goes on, paid by the video, not by coins.
    const nlohmann::json watched = Play("ok", Tap(4.0, x, y), 4.0 + 10.6);
    EXPECT_TRUE(OpenPopups(watched).empty()) << watched["openPopups"];
    EXPECT_EQ(StoredInt(DataDir(), "num_coins"), 0);

    // Closed after five seconds with the back key: the offer stays, nothing was bought.
    const nlohmann::json closed = Play("ok", Tap(4.0, x, y) + "9.0 back\n", 10.5);
    EXPECT_EQ(OpenPopups(closed), std::vector<std::string>{kOutOfTime});
    EXPECT_EQ(closed["persistent"].dump().find("\"RewardedVideo\""), std::string::npos);

    // Ended at once: the same as watched.
    const nlohmann::json instant = Play("instant", Tap(4.0, x, y), 5.0);
    EXPECT_TRUE(OpenPopups(instant).empty()) << instant["openPopups"];
}

}  // namespace
}  // namespace Lumora::Testing
