/*
 * Checks which page reports the real screens send, and with which level, by loading scenes in this
 * process and recording what reaches the PageReport listener. Each step takes the recorded reports
 * out, so a comparison covers only what was sent since the last one.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/PageReport.h"
#include "game/common/ProgressKeys.h"
#include "game/scenes/GameScene.h"
#include "game/ui/LevelButton.h"
#include "tests/map/MapInProcessFixture.h"

namespace Lumora::Testing {
namespace {

using Core::Pagetype;
using Report = std::pair<Pagetype, int>;

// Compared with a whole recording, this demands exactly one report, so a page reported twice fails
// as well.
std::vector<Report> Only(Pagetype page, int level) {
    return {Report(page, level)};
}

// The screens in this process, with the page reports they send recorded.
class ScreenPageReportTest : public LevelMapInProcess {
protected:
    void SetUp() override {
        LevelMapInProcess::SetUp();
        // The listener captures the fixture, so TearDown replaces it with an empty one before the
        // fixture goes.
        Core::PageReport::SetListener(
            [this](Pagetype page, int level, int) { reports.emplace_back(page, level); });
    }
    void TearDown() override {
        Core::PageReport::SetListener({});
        LevelMapInProcess::TearDown();
    }
    std::vector<Report> Take() { return std::exchange(reports, {}); }

    std::vector<Report> reports;
};

TEST_F(ScreenPageReportTest, EachScreenReportsItsPagesWithTheLevel) {
    // Home reports its menu only when the player's name is known, as the last test shows.
    Game::Common::ProfileKeys::EnterPlayerName.Set(1);
    host->engine().LoadSceneNow("HomeScene");
    Run(0.1);
    EXPECT_EQ(Take(), Only(Pagetype::menu, 0));

    OpenMap();
    Run(0.1);
    EXPECT_EQ(Take(), Only(Pagetype::levelselection, 1));

    // Set before the scene loads, since this is the level its reports must carry.
    Game::UI::LevelButton::levelNum = 3;
    host->engine().LoadSceneNow("GameScene");
    Run(0.1);
    EXPECT_EQ(Take(), Only(Pagetype::playarea, 3));
    Game::Scenes::GameScene* scene = Game::Scenes::GameScene::instance.get();
    ASSERT_NE(scene, nullptr);
    // The pause button first closes the goals popup; the pause page is what it opens after that.
    scene->OnPauseButtonPressed();
    Run(1);
    EXPECT_TRUE(Take().empty());
    scene->OnPauseButtonPressed();
    EXPECT_EQ(Take(), Only(Pagetype::pause, 3));
    scene->OpenLosePopup();
    EXPECT_EQ(Take(), Only(Pagetype::levelfail, 3));
    scene->OpenWinPopup();
    EXPECT_EQ(Take(), Only(Pagetype::levelcomplete, 3));
}

TEST_F(ScreenPageReportTest, HomeReportsTheMenuOnlyOnceTheNameIsKnown) {
    host->engine().LoadSceneNow("HomeScene");
    Run(0.1);
    EXPECT_TRUE(Take().empty());
}

}  // namespace
}  // namespace Lumora::Testing
