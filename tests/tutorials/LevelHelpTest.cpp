/*
 * Runs the tutorials of levels 1 to 4 in a level scene and checks when each is due, what it shows,
 * which candies take touches and how it ends. Start stores the progress, loads the level and
 * creates the tutorials; after that a test alternates between letting time pass with host().RunFor
 * and playing the open step with MakeStepMove. The progress lives in GameEnums::ShowHelp, and a
 * finished tutorial raises it by one. Many of the waits sit just before or just after a delay of
 * the tutorial, so a changed delay needs changed numbers here.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "game/common/GameBoard.h"
#include "game/common/GameEnums.h"
#include "game/common/TilePool.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Engine.h"
#include "tests/moves/MoveTestSupport.h"
#include "tutorials/HelpScript.h"
#include "tutorials/HelpSteps.h"
#include "tutorials/LevelHelp.h"
#include "tutorials/TutorialsModule.h"

namespace Lumora::Tests {
namespace {

using Game::Common::GameEnums;
using Game::Common::Tile;

// A level scene with the play screen's tutorials, started as a level start does.
class LevelHelpFlow : public MoveTest {
protected:
    // The order matters: progress and level number are set before the board loads, the templates
    // are registered before one is instantiated, and the pool is prepared before the script that
    // uses its pieces exists.
    void Start(int level, int progress) {
        GameEnums::ShowHelp.Set(progress);
        Tutorials::RegisterTutorialTemplates(host().engine());
        board().levelNumber = level;
        // The shipped layout, with a goal no cascade reaches so the level outlasts its tutorial.
        const int file = level <= 4 ? level : 5;
        // Levels above 4 share one layout: they have no tutorial, so any of them would do.
        nlohmann::json json = nlohmann::json::parse(std::ifstream(
            std::string(LUMORA_SOURCE_DIR) + "/resources/Levels/" + std::to_string(file) + ".json"));
        json["goals"] =
            nlohmann::json::parse(R"([{"$type": "Lumora.Game.Common.ReachScoreGoal", "score": 1000000}])");
        // The board loads from a path, so the changed level is written out to a file first.
        board().levelFile = WriteLevel(json.dump());
        ASSERT_TRUE(board().LoadLevel()) << board().loadError;
        scene().tilePool->PrepareTutorial(level, progress);
        script_ = Engine::Instantiate(Tutorials::kHelpScriptTemplate)->GetComponent<Tutorials::HelpScript>();
        host().Step();
    }

    Tutorials::LevelHelp* Tutorial(int level) { return script_->TutorialFor(level); }

    // A missing object counts as not shown, so a check on it fails or passes without dereferencing
    // null. An object that is active itself but sits under an inactive parent is not shown either.
    static bool Shown(const Engine::Ref<Engine::GameObject>& object) {
        return object && object->activeInHierarchy();
    }

    // Candies on the board whose collider takes touches.
    int TouchableCandies() {
        int count = 0;
        for (const auto& tile : board().tiles()) {
            const Tile* piece = tile.get();
            // Empty cells and pieces that are no candies are passed over, so blockers do not add
            // to the count.
            if (!piece || !piece->IsCandy()) continue;
            if (const auto* collider = piece->gameObject().GetComponent<Engine::BoxCollider2D>()) {
                count += collider->enabled() ? 1 : 0;
            }
        }
        return count;
    }

    // Makes the open step's move with a finger.
    void MakeStepMove(Tutorials::LevelHelp& help) {
        // helpCount() is the number of steps already played and so the index of the open one: 0
        // before the first move, 1 after it. Call this just while a step is open, as after the
        // last step the index lies past the end of the table.
        const Tutorials::HelpStep& step = help.table().steps[static_cast<std::size_t>(help.helpCount())];
        const Tile* a = Tutorials::PooledPiece(*scene().tilePool, step.first)->GetComponent<Tile>();
        const Tile* b = Tutorials::PooledPiece(*scene().tilePool, step.second)->GetComponent<Tile>();
        // The table names pieces, not cells, so the places are read from the pieces now, after
        // earlier moves may have shifted them.
        Drag(a->x, a->y, b->x, b->y);
    }

    Tutorials::HelpScript* script_ = nullptr;
};

// A level, the stored progress it starts with, and whether its tutorial is expected. A tutorial is
// due when the progress equals the level minus one, as with level 3 and progress 2; level 5 with
// progress 4 fits that sum but has no tutorial.
struct DueCase {
    int level;
    int progress;
    bool shown;
};

class LevelHelpDue : public LevelHelpFlow, public ::testing::WithParamInterface<DueCase> {};

TEST_P(LevelHelpDue, ATutorialShowsOnlyWhileItIsDue) {
    const DueCase c = GetParam();
    Start(c.level, c.progress);
    for (int level = 1; level <= 4; ++level) {
        // All four tutorials are looked at, so one that opens on another's level is caught too.
        EXPECT_EQ(Tutorial(level)->gameObject().activeSelf(), c.shown && level == c.level)
            << "tutorial " << level;
    }
    // Just past the six seconds for which the board shows before the first step opens.
    host().RunFor(6.2);
    // Works both ways: exactly two touchable candies when the step is shown, and any other number
    // when it is not.
    EXPECT_EQ(TouchableCandies() == 2, c.shown) << "a shown step leaves its two candies touchable";
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelHelpDue,
                         ::testing::Values(DueCase{1, 0, true}, DueCase{1, 1, false}, DueCase{1, 4, false},
                                           DueCase{2, 1, true}, DueCase{2, 0, false}, DueCase{3, 2, true},
                                           DueCase{4, 3, true}, DueCase{4, 4, false}, DueCase{5, 4, false}),
                         [](const ::testing::TestParamInfo<DueCase>& info) {
                             return "Level" + std::to_string(info.param.level) + "Progress" +
                                    std::to_string(info.param.progress);
                         });

TEST_F(LevelHelpFlow, TheLevelOneTutorialWalksThroughItsStepsAndIsDoneAfterTheClosingBox) {
    Start(1, 0);
    Tutorials::LevelHelp& help = *Tutorial(1);
    host().RunFor(5.8);
    // At 5.8 seconds the step is still closed and at 6.1 it is open, which pins the delay between
    // the two.
    EXPECT_FALSE(help.stepOpen()) << "the board shows for six seconds first";
    EXPECT_EQ(TouchableCandies(), 0) << "locked a second after the start";
    host().RunFor(0.3);
    ASSERT_TRUE(help.stepOpen());
    EXPECT_TRUE(Shown(help.levelHelpObj) && Shown(help.maskObj1) && Shown(help.dialogueBox1));
    EXPECT_FALSE(Shown(help.maskObj2));
    EXPECT_EQ(TouchableCandies(), 2);

    MakeStepMove(help);
    EXPECT_FALSE(help.stepOpen());
    EXPECT_EQ(help.helpCount(), 1);
    // The move itself hides the step's objects; no time is let pass for it.
    EXPECT_FALSE(Shown(help.maskObj1) || Shown(help.dialogueBox1) || Shown(help.levelHelpObj));
    // More than a second has gone by, yet the step stays closed: it waits for the board to settle
    // as well.
    host().RunFor(1.05);
    EXPECT_FALSE(help.stepOpen()) << "not before the cascade has settled";
    ASSERT_TRUE(RunUntilQuiet());
    host().RunFor(0.1);
    ASSERT_TRUE(help.stepOpen()) << "the second step opens once the board has settled";
    EXPECT_TRUE(Shown(help.maskObj2) && Shown(help.dialogueBox2));
    EXPECT_EQ(TouchableCandies(), 2) << "locked again but for the step's two candies";

    MakeStepMove(help);
    EXPECT_EQ(help.helpCount(), 2);
    // Closed after 1.45 seconds and open after 1.55, so the closing box comes about one and a half
    // seconds after the last move.
    host().RunFor(1.45);
    EXPECT_FALSE(Shown(help.dialogueBox3));
    host().RunFor(0.1);
    EXPECT_TRUE(Shown(help.dialogueBox3) && Shown(help.levelHelpObj)) << "the closing box";
    // The progress still has its old value while the closing box is up; it rises once the box has
    // gone.
    EXPECT_EQ(GameEnums::ShowHelp.Get(), 0);
    host().RunFor(2.0);
    EXPECT_FALSE(Shown(help.dialogueBox3) || Shown(help.levelHelpObj));
    EXPECT_EQ(GameEnums::ShowHelp.Get(), 1) << "done: level 1's tutorial is no longer due";
    EXPECT_GT(TouchableCandies(), 2) << "the board is free";
}

// Starts with progress 1, which makes level 2's tutorial due, and expects 2 at the end.
TEST_F(LevelHelpFlow, FinishingTheLevelTwoTutorialRaisesTheProgressOnceAndFurtherMovesOpenNothing) {
    Start(2, 1);
    Tutorials::LevelHelp& help = *Tutorial(2);
    host().RunFor(6.1);
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE("step " + std::to_string(step + 1));
        ASSERT_TRUE(help.stepOpen());
        MakeStepMove(help);
        ASSERT_TRUE(RunUntilQuiet());
        // Long enough after the board is quiet for the next step to open, or for the closing box
        // after the fourth.
        host().RunFor(1.05);
    }
    EXPECT_TRUE(Shown(help.dialogueBox5)) << "the closing box follows the fourth step after a second";
    host().RunFor(2.1);
    EXPECT_EQ(GameEnums::ShowHelp.Get(), 2);
    EXPECT_EQ(help.helpCount(), 4);
    // A move after the tutorial reaches it no more.
    board().helpDrag = true;
    // Reports a move by hand, without a drag. The count must stay at 4, the number of steps,
    // because a higher one would point further past the table.
    board().CheckHelp();
    EXPECT_EQ(help.helpCount(), 4);
    EXPECT_EQ(GameEnums::ShowHelp.Get(), 2);
}

TEST(LevelHelpWords, EveryDialogueBoxHasItsWordInEveryLanguage) {
    for (const char* language : {"English", "French", "Spanish"}) {
        SCOPED_TRACE(language);
        // A file that is missing or malformed makes parse throw, which fails the test as well.
        const nlohmann::json words = nlohmann::json::parse(std::ifstream(
            std::string(LUMORA_SOURCE_DIR) + "/resources/Localization/" + language + "/tutorials.json"));
        for (int level = 1; level <= 4; ++level) {
            const Tutorials::HelpTable& table = *Tutorials::HelpTableFor(level);
            for (const Tutorials::HelpStep& step : table.steps) {
                // Looks for the key alone; the text behind it is not compared.
                EXPECT_TRUE(words.contains(std::string(step.wordId))) << step.wordId;
            }
            EXPECT_TRUE(words.contains(std::string(table.closingWordId))) << table.closingWordId;
        }
    }
}

}  // namespace
}  // namespace Lumora::Tests
