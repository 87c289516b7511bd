/*
 * Runs the whole program with command lines and judges it by its exit code, its output and the
 * scene it dumps as JSON. One test follows the ads mode through a bad option, a broken settings
 * file, a good one and an option that overrules it. The other measures the dumped rectangles to
 * see that the controls of several scenes end above the banner.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "tests/frontend/ProgramFixture.h"

namespace Lumora::Testing {
namespace {

class AdsProgramTest : public ProgramTest {};

TEST_F(AdsProgramTest, TheAdsModeComesFromTheCommandLineOrTheSettingsAndABadOneIsRefused) {
    EXPECT_EQ(Run("--scene HomeScene --frames 2 --ads sometimes"), 2);
    EXPECT_NE(Output().find("--ads"), std::string::npos) << Output();

    // A malformed settings file is reported and the game runs on as it ships: the banner loads.
    std::filesystem::create_directories(DataDir());
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // program starts.
    std::ofstream(DataDir() / "settings.json") << "{ not json";
    ASSERT_EQ(
        Run("--scene HomeScene --seconds 1 --setting ads/banner=true --dump-scene " + PathArg("ok.json")), 0);
    EXPECT_NE(Output().find("settings.json"), std::string::npos) << Output();
    // The quotes are part of the search, so a longer name that merely contains AdBanner does not
    // match.
    EXPECT_NE(Dump("ok.json").dump().find("\"AdBanner\""), std::string::npos);

    std::ofstream(DataDir() / "settings.json") << R"({"ads": {"mode": "fail"}})";
    ASSERT_EQ(
        Run("--scene HomeScene --seconds 1 --setting ads/banner=true --dump-scene " + PathArg("fail.json")),
        0);
    EXPECT_EQ(Dump("fail.json").dump().find("\"AdBanner\""), std::string::npos);
    // The settings file still says fail here, so only the option can bring the banner back.
    ASSERT_EQ(Run("--scene HomeScene --seconds 1 --setting ads/banner=true --ads ok --dump-scene " +
                  PathArg("back.json")),
              0);
    EXPECT_NE(Dump("back.json").dump().find("\"AdBanner\""), std::string::npos) << "the command line wins";
}

// Every control of the scene, active and on screen, in a dump's object tree.
void Controls(const nlohmann::json& nodes, std::vector<const nlohmann::json*>& out) {
    for (const nlohmann::json& node : nodes) {
        if (node.value("activeInHierarchy", false) && node.value("interactable", false) &&
            node.contains("rect"))
            out.push_back(&node);
        // Goes down even below nodes that do not count themselves. The pointers collected lead
        // into the tree, which must outlive them.
        Controls(node["children"], out);
    }
}

TEST_F(AdsProgramTest, TheHomeMapAndPlayScreensLeaveTheBannersStripFree) {
    for (const char* scene : {"HomeScene", "LevelScene", "GameScene"}) {
        SCOPED_TRACE(scene);
        const std::string dump = std::string(scene) + ".json";
        ASSERT_EQ(Run(std::string("--scene ") + scene +
                      " --seconds 1.5 --setting ads/banner=true --dump-scene " + PathArg(dump)),
                  0)
            << Output();
        const nlohmann::json tree = Dump(dump);
        const nlohmann::json* banner = FindByPath(tree["persistent"], "AdsCanvas/AdBanner");
        ASSERT_TRUE(banner);
        const double bannerTop = (*banner)["rect"]["y"].get<double>();
        // y grows downwards, so top plus height gives the lower edge, here the full 1920 of the
        // screen.
        EXPECT_NEAR(bannerTop + (*banner)["rect"]["height"].get<double>(), 1920, 1) << "at the bottom edge";
        std::vector<const nlohmann::json*> controls;
        // Only the scene's own objects are searched; the banner was found under the persistent
        // ones.
        Controls(tree["objects"], controls);
        // With no controls at all the loop below would pass without checking anything.
        EXPECT_FALSE(controls.empty());
        for (const nlohmann::json* control : controls) {
            const auto& rect = (*control)["rect"];
            EXPECT_LE(rect["y"].get<double>() + rect["height"].get<double>(), bannerTop + 1)
                << (*control)["path"] << " lies under the banner";
        }
    }
}

}  // namespace
}  // namespace Lumora::Testing
