/*
 * Runs the whole program from its start-up scene with command-line arguments and judges each run
 * by its exit code, the scene it dumps as JSON, the store and the cached document. Runs within one
 * test share the store and the data folder, so a later run stands for the player's next launch and
 * the order of the runs matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/frontend/ProgramFixture.h"
#include "tests/store/StoreTestSupport.h"
#include "tests/web/LoopbackServer.h"

namespace Lumora::Testing {
namespace {

using nlohmann::json;

// The agreement's accept button, in the 1080 x 1920 reference space.
constexpr const char* kTapAccept = "1.5 down 540 1360\n1.6 up 540 1360\n";

class StartupFlowTest : public ProgramTest {
protected:
    // A player who took the welcome gift: its page, on the way home, has tests of its own.
    void SetUp() override {
        ProgramTest::SetUp();
        OpenStore()->SetString("welcomeBonus", "true");
    }
    // Runs the program for the given time and returns the scene as it stood at the end. Each call
    // writes the same dump file, so the result belongs to the latest run.
    json RunStartup(double seconds, const std::string& script = "", const std::string& extra = "") {
        std::string arguments = "--scene StartupScene --seconds " + std::to_string(seconds) +
                                " --dump-scene " + PathArg("dump.json") + " " + extra;
        if (!script.empty()) arguments += " --input-script " + Script("input.txt", script);
        EXPECT_EQ(Run(arguments), 0) << Output();
        return Dump("dump.json");
    }
    std::string Cache() const { return StoreTests::ReadFileBytes(DataDir() / "Quarrylane.xml"); }
};

TEST_F(StartupFlowTest, TheFirstLaunchWaitsForTheAgreementAndTheNextGoesStraightOn) {
    // At 0.9 seconds the agreement is not up yet, which is why the scripted tap waits until 1.5.
    json dump = RunStartup(0.9);
    EXPECT_TRUE(dump["screenAwake"]) << "the service keeps the screen awake from the start";
    EXPECT_FALSE(Shown(dump, "Canvas/UserAgreementPage"));
    EXPECT_TRUE(Shown(dump, "Canvas/LoadingPage"));

    // Well past the loading time nothing has loaded: the agreement waits to be accepted.
    dump = RunStartup(6);
    EXPECT_EQ(dump["scene"], "StartupScene");
    EXPECT_TRUE(Shown(dump, "Canvas/UserAgreementPage"));
    EXPECT_FALSE(Shown(dump, "Canvas/LoadingPage"));
    // Leaving without accepting stores nothing, so the next run counts as a first launch again.
    EXPECT_FALSE(OpenStore()->HasKey("useragreement"));

    dump = RunStartup(3, kTapAccept);
    EXPECT_EQ(dump["scene"], "HomeScene");
    EXPECT_EQ(OpenStore()->GetString("useragreement"), "true");

    // The second launch never shows the agreement and moves on after the loading time.
    dump = RunStartup(2.5);
    EXPECT_EQ(dump["scene"], "StartupScene");
    EXPECT_FALSE(Shown(dump, "Canvas/UserAgreementPage"));
    dump = RunStartup(4.5);
    EXPECT_EQ(dump["scene"], "HomeScene");
}

TEST_F(StartupFlowTest, TheShippedDocumentIsFetchedAndCachedOffline) {
    // Half a second is enough for the fetch and the cache, and the agreement has not been accepted
    // by then.
    RunStartup(0.5);
    EXPECT_EQ(Cache(), StoreTests::ReadFileBytes(std::filesystem::path(LUMORA_SOURCE_DIR) /
                                                 "resources/RemoteConfig/Tobuvale.xml"));
    // Its versions are the game's own: no update popup.
    OpenStore()->SetString("useragreement", "true");
    const json home = RunStartup(5);
    EXPECT_EQ(home["scene"], "HomeScene");
    EXPECT_TRUE(home["openPopups"].empty()) << home["openPopups"];
}

TEST_F(StartupFlowTest, AnotherVersionOpensTheUpdatePopupOnHomeAndAFaultyDocumentChangesNothing) {
    LoopbackServer server;
    server.Serve("/config.xml",
                 {200,
                  "<Tobuvale><GameVersion armv7=\"9.0\" armv64=\"9.1\"/><ShowAds showMenuAd=\"0\" "
                  "AdsActive=\"0\" AdsFrequencyInLevels=\"0\"/><AdsInPages pagetype=\"0_0_0_0_0_0\"/>"
                  "<RateUs RateLevelNum=\"5 15\"/><ShareUs ShareLevelNum=\"15 30\"/></Tobuvale>"});
    server.Serve("/portal.xml", {200, "<html><body>Log in to continue</body></html>"});
    OpenStore()->SetString("useragreement", "true");

    // The game's own version is neither 9.0 nor 9.1, so the check asks for the popup.
    json home = RunStartup(5, "", "--remote-config " + server.Url("/config.xml"));
    EXPECT_EQ(home["scene"], "HomeScene");
    EXPECT_EQ(home["openPopups"], json::array({"Canvas/UpdateGamePopup"}));
    const std::string good = Cache();
    EXPECT_NE(good.find("9.1"), std::string::npos);

    // The cache still holds 9.0 and 9.1 from the run before, yet no popup opens: the version check
    // does not go by cached values when the download fails.
    home = RunStartup(5, "", "--remote-config " + server.Url("/portal.xml"));
    EXPECT_TRUE(home["openPopups"].empty()) << home["openPopups"];
    EXPECT_EQ(Cache(), good);
}

TEST_F(StartupFlowTest, ARemoteConfigOtherThanAWebOrFileAddressIsRefused) {
    // One has a scheme that is not served, one has no scheme and one has no host. The program must
    // end with code 2 and name the option in its output.
    for (const char* address : {"ftp://127.0.0.1/config.xml", "config.xml", "http://"}) {
        SCOPED_TRACE(address);
        EXPECT_EQ(Run(std::string("--scene StartupScene --frames 1 --remote-config ") + address), 2);
        EXPECT_NE(Output().find("--remote-config"), std::string::npos) << Output();
    }
}

}  // namespace
}  // namespace Lumora::Testing
