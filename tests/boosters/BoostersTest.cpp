/*
 * Uses boosters as a player would, by pressing a button and then touching the board, and checks
 * the cells, stock, counts, move limit and hint afterwards. A press on a button with stock reaches
 * the board's armBoosterMode callback, which hands the button to a driver object. From then on the
 * driver's Update sends touches to a booster handler, until the board calls disarmBoosterMode and
 * ordinary swapping resumes. The fixture installs these callbacks and switches off the usual input
 * driver before any level is loaded. The last two tests cover the booster given as a gift, which
 * needs neither button nor touch.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/common/GameBoard.h"
#include "game/common/ProgressKeys.h"
#include "game/scenes/GameScene.h"
#include "game/ui/BoosterBar.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "tests/moves/MoveTestSupport.h"

namespace Lumora::Tests {
namespace {

namespace BoosterKeys = Game::Common::BoosterKeys;
using Game::Common::BoosterType;
using Game::Common::GameBoard;
using Game::UI::BuyBoosterButton;

// Plays the level scene's part: booster mode on while a button is armed, and each frame's touch to
// the booster handler of the armed button, else to the ordinary swap handling.
class BoosterModeDriver : public Engine::Behaviour {
public:
    Engine::Ref<GameBoard> board;
    // Empty means that no booster is armed, and touches then go to ordinary swapping.
    Engine::Ref<Game::Common::BoosterButton> armed;
    // Counted so that a test can tell one disarm from several, which the empty reference alone
    // would not show.
    int disarms = 0;

protected:
    void Update() override {
        GameBoard* target = board.get();
        if (!target) return;
        // Read once per frame, so exactly one handler gets the touch. If that handler disarms the
        // booster, ordinary swapping starts with the next frame and not with the same touch.
        Game::Common::BoosterButton* button = armed.get();
        if (!button) {
            target->HandleInput();
        } else if (button->boosterType == BoosterType::Switch) {
            // The switch needs a press and a drag to a second cell, while the others act on one
            // touched cell, so it has a handler of its own.
            target->HandleSwitchBoosterInput(*button);
        } else {
            target->HandleBoosterInput(*button);
        }
    }
};

// The usual test level leaves out the switch, so tests that arm it need this override.
const nlohmann::json kEveryBooster = {
    {"availableBoosters", {{"Lollipop", true}, {"Bomb", true}, {"Switch", true}, {"ColorBomb", true}}}};

class Boosters : public MoveTest {
protected:
    void SetUp() override {
        // Has to come first: the board and the input driver used below exist only after it.
        MoveTest::SetUp();
        // This test's driver routes the touches instead, as the scene does in booster mode.
        if (Engine::GameObject* swapDriver = Engine::Find("InputDriver")) swapDriver->SetActive(false);
        driver_ = &Engine::CreateGameObject("BoosterModeDriver").AddComponent<BoosterModeDriver>();
        driver_->board = &board();
        // Takes over the scene's side of arming: the button is stored first, then the board is
        // told that the mode is on.
        board().armBoosterMode = [this](Game::Common::BoosterButton& button) {
            driver_->armed = &button;
            board().OnBoosterModeEnabled();
        };
        board().disarmBoosterMode = [this] {
            // The reference is cleared before the board is told, so Armed() is already false while
            // the board reacts.
            driver_->armed = {};
            ++driver_->disarms;
            board().OnBoosterModeDisabled();
        };
        host().Step();
    }

    void LoadWithStock(const std::vector<std::string>& rows, BoosterType type, int stock,
                       const nlohmann::json& overrides = kEveryBooster) {
        // Stock is stored before the level loads, so the buttons show this amount from the start.
        BoosterKeys::NumBoosters(type).Set(stock);
        LoadRows(rows, overrides);
    }

    BuyBoosterButton& Button(BoosterType type) { return *scene().boosterBar->button(type); }
    int Stock(BoosterType type) { return BoosterKeys::NumBoosters(type).Get(); }
    bool Armed() { return static_cast<bool>(driver_->armed); }
    int Disarms() { return driver_->disarms; }
    void Arm(BoosterType type) {
        Button(type).OnButtonPressed();
        // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
        ASSERT_TRUE(Armed());
    }
    // Includes the release. Tests that look at the board on the very frame of the touch call Press
    // alone and release afterwards.
    void Tap(int x, int y) {
        Press(x, y);
        Release();
    }
    // A press two rows above the board, where no piece is.
    void TapOffTheBoard() {
        // Entry 0 is a cell of the top row, and y grows upwards, so adding two tile heights lands
        // above the board whatever its size.
        const Engine::Vec3 top = board().tilePositions.at(0);
        const Engine::Vec2 above =
            Engine::Camera::main()->WorldToScreenPoint({top.x, top.y + 2 * board().tileH, top.z});
        // The first frame reports the pointer going down and held, the second reports it going up.
        // Each queued frame is used by the step right after it.
        for (const bool down : {true, false}) {
            Engine::InputFrame frame;
            frame.pointerDown = down;
            frame.pointerUp = !down;
            frame.pointerHeld = down;
            frame.pointerPosition = above;
            host().QueueInput(frame);
            host().Step();
        }
    }
    // Sums over all colours, so a test can check how many candies counted without naming them.
    int CandiesCounted() {
        int count = 0;
        for (const auto& [color, amount] : board().gameState.collectedCandies) count += amount;
        return count;
    }
    int BlockersCounted() {
        int count = 0;
        for (const auto& [block, amount] : board().gameState.collectedSpecialBlocks) count += amount;
        return count;
    }

private:
    BoosterModeDriver* driver_ = nullptr;
};

// No line anywhere; a horizontal striped candy in the middle of the second row, an unbreakable block
// below it.
const std::vector<std::string> kStriped = {
    "R G B Y",
    "G Bh R G",
    "B R U B",
    "Y B G R",
};

struct TapCase {
    const char* name;
    std::vector<std::string> rows;
    BoosterType booster;
    int x, y;
    // The board on the frame of the tap, before anything falls.
    std::vector<std::string> after;
    // Candies that counted towards goals, which is not the number removed. The lollipop and the
    // colour bomb count what they clear, but the bomb counts no candies: in the corner case it
    // removes three and the expected count is 0. Blockers it destroys do count, as the marshmallow
    // case shows.
    int candiesCounted;
    int blockersCounted;
};

// Chain effects explain the larger boards. The bomb at (1, 1) clears its square except the
// unbreakable block at (2, 2), and the striped candy inside it also takes (3, 1), which lies
// outside. The colour bomb on a striped candy clears all four cells of the row and then stands
// alone at (1, 1).
TEST_F(Boosters, TapBoostersApplyTheirEffectCountAsTheyShouldAndUseOneFromStock) {
    const std::vector<TapCase> cases = {
        {"lollipop on a plain candy",
         kStriped,
         BoosterType::Lollipop,
         0,
         0,
         {". G B Y", "G Bh R G", "B R U B", "Y B G R"},
         1,
         0},
        {"lollipop on a striped candy fires its row",
         kStriped,
         BoosterType::Lollipop,
         1,
         1,
         {"R G B Y", ". . . .", "B R U B", "Y B G R"},
         4,
         0},
        {"colour bomb on a plain candy",
         kStriped,
         BoosterType::ColorBomb,
         0,
         0,
         {"* G B Y", "G Bh R G", "B R U B", "Y B G R"},
         1,
         0},
        {"colour bomb on a striped candy: the stripe first, then the bomb",
         kStriped,
         BoosterType::ColorBomb,
         1,
         1,
         {"R G B Y", ". * . .", "B R U B", "Y B G R"},
         4,
         0},
        {"bomb in a corner skips the unbreakable block",
         kStriped,
         BoosterType::Bomb,
         3,
         3,
         {"R G B Y", "G Bh R G", "B R U .", "Y B . ."},
         0,
         0},
        {"bomb sets off a striped candy in its square",
         kStriped,
         BoosterType::Bomb,
         1,
         1,
         {". . . Y", ". . . .", ". . U B", "Y B G R"},
         0,
         0},
        {"bomb counts a marshmallow in its square once",
         {"R G M", "G B R", "B R G"},
         BoosterType::Bomb,
         1,
         1,
         {". . .", ". . .", ". . ."},
         0,
         1},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A stock of one makes the use visible twice: the amount drops to 0 and the button changes
        // to its display for buying more.
        LoadWithStock(c.rows, c.booster, 1);
        // The driver counts across all cases, so only the difference belongs to this one.
        const int disarmsBefore = Disarms();
        Arm(c.booster);
        // Only the press, because the expected rows hold for this frame. The release follows after
        // the checks.
        Press(c.x, c.y);

        EXPECT_EQ(Rows(), c.after);
        EXPECT_EQ(CandiesCounted(), c.candiesCounted);
        EXPECT_EQ(BlockersCounted(), c.blockersCounted);
        EXPECT_GT(board().gameState.score, 0);
        EXPECT_EQ(Stock(c.booster), 0);
        EXPECT_TRUE(Button(c.booster).shown().moreGroup);
        EXPECT_FALSE(Armed());
        EXPECT_EQ(Disarms(), disarmsBefore + 1);
        EXPECT_FALSE(board().selectedTile) << "the touched piece left the board";
        EXPECT_EQ(board().currentLimit, 20) << "a booster spends no move";
        Release();
        // Falling and refilling must be over before the next case loads its board.
        ASSERT_TRUE(RunUntilQuiet());
    }
}

TEST_F(Boosters, TouchOffTheBoardCancelsBoosterModeWithoutUsingStock) {
    for (const BoosterType type :
         {BoosterType::Lollipop, BoosterType::Bomb, BoosterType::Switch, BoosterType::ColorBomb}) {
        SCOPED_TRACE(static_cast<int>(type));
        // With two in stock, a booster used by mistake would leave 1 and show it both in the
        // stored amount and on the button.
        LoadWithStock(kStriped, type, 2);
        Arm(type);
        TapOffTheBoard();
        EXPECT_FALSE(Armed());
        EXPECT_EQ(Stock(type), 2);
        EXPECT_EQ(Button(type).shown().amountText, "2");
        EXPECT_EQ(Rows(), kStriped);
    }
}

TEST_F(Boosters, TapOnAnUnbreakableBlockOrACollectableKeepsTheBoosterArmed) {
    const std::vector<std::string> rows = {"R U B", "G c R", "B R G"};
    LoadWithStock(rows, BoosterType::Bomb, 1);
    Arm(BoosterType::Bomb);
    // Neither touch is accepted as a target, so the booster is neither used nor cancelled, unlike
    // a touch beside the board.
    Tap(1, 0);
    Tap(1, 1);
    EXPECT_TRUE(Armed());
    EXPECT_EQ(Stock(BoosterType::Bomb), 1);
    EXPECT_EQ(Rows(), rows);

    // The square around the bottom left corner covers (0, 1), (1, 1), (0, 2) and (1, 2). Three
    // candies go and the cherry at (1, 1) stays.
    Press(0, 2);
    EXPECT_FALSE(Armed());
    EXPECT_EQ(Stock(BoosterType::Bomb), 0);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"R U B", ". c R", ". . G"})) << "the cherry is passed over";
}

TEST_F(Boosters, ButtonWithoutStockOpensTheShopInsteadOfArmingAndNothingDuringTheAward) {
    LoadWithStock(kStriped, BoosterType::Lollipop, 0);
    BuyBoosterButton& button = Button(BoosterType::Lollipop);
    EXPECT_TRUE(button.shown().moreGroup);
    EXPECT_FALSE(button.shown().amountGroup);

    button.OnButtonPressed();
    EXPECT_FALSE(Armed());
    ASSERT_EQ(scene().gameScene->popupRequests().size(), 1u);
    EXPECT_EQ(scene().gameScene->popupRequests()[0].path, "Popups/BuyBoostersPopup");
    // With nothing armed, the driver passes this touch to HandleInput, which must not clear the
    // candy.
    Tap(0, 0);
    EXPECT_EQ(Rows(), kStriped) << "the tap is an ordinary touch";

    // The stock changes after the level was laid out, and the last press below still arms. The
    // press therefore goes by the stored amount, not by what the button showed at loading.
    BoosterKeys::NumBoosters(BoosterType::Lollipop).Set(3);
    // During the award the press is ignored altogether: it does not arm, and the number of popup
    // requests stays at one.
    board().currentlyAwarding = true;
    button.OnButtonPressed();
    EXPECT_FALSE(Armed());
    EXPECT_EQ(scene().gameScene->popupRequests().size(), 1u);

    board().currentlyAwarding = false;
    button.OnButtonPressed();
    EXPECT_TRUE(Armed());
}

TEST_F(Boosters, LevelShowsStockOnTheButtonsItOffersAndHidesTheOthers) {
    BoosterKeys::NumBoosters(BoosterType::Bomb).Set(4);
    LoadRows(kStriped);  // offers every booster but the switch
    EXPECT_EQ(Button(BoosterType::Bomb).shown().amountText, "4");
    EXPECT_TRUE(Button(BoosterType::Bomb).shown().amountGroup);
    EXPECT_TRUE(Button(BoosterType::Lollipop).shown().moreGroup);
    EXPECT_TRUE(Button(BoosterType::Lollipop).gameObject().activeSelf());
    EXPECT_FALSE(Button(BoosterType::Switch).gameObject().activeSelf());

    // Stock is supplied so that the refusal can only come from the button being hidden, not from
    // an empty stock.
    BoosterKeys::NumBoosters(BoosterType::Switch).Set(1);
    Button(BoosterType::Switch).OnButtonPressed();
    EXPECT_FALSE(Armed()) << "a hidden button takes no press";
}

TEST_F(Boosters, SwitchExchangesAnyTwoNeighboursWithoutAMatchButNotDiagonalOnes) {
    // The marshmallow and the blue candy beside it make no line either way round.
    LoadWithStock({"R G B", "M B R", "B R G"}, BoosterType::Switch, 1);
    Arm(BoosterType::Switch);
    Press(1, 1);
    // The refused diagonal does not end the touch: the same press goes on and is accepted over (0,
    // 1).
    DragOver(0, 0);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"R G B", "M B R", "B R G"})) << "diagonal";
    DragOver(0, 1);
    Release();
    // The grid changes at once; booster mode ends and the stock is used when the pieces arrive.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"R G B", "B M R", "B R G"}));
    EXPECT_TRUE(Armed());
    EXPECT_EQ(Stock(BoosterType::Switch), 1);
    host().Step(15);
    EXPECT_FALSE(Armed());
    EXPECT_EQ(Stock(BoosterType::Switch), 0);

    ASSERT_TRUE(RunUntilQuiet());
    // An ordinary swap needs a match to stand. Waiting for the board to rest shows that this one
    // stays although it made none.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"R G B", "B M R", "B R G"})) << "never switched back";
    EXPECT_EQ(board().currentLimit, 20);
    EXPECT_TRUE(board().suggestedMatchRoutine) << "the resting board shows hints again";
}

TEST_F(Boosters, SwitchThatMakesALineResolvesItAndOneArmedSwitchExchangesOnce) {
    // Exchanging (1, 1) with (1, 0) turns the top rows into R R R and G G G, so one switch
    // completes two lines.
    LoadWithStock({"R G R", "G R G", "B Y B"}, BoosterType::Switch, 2);
    Arm(BoosterType::Switch);
    Press(1, 1);
    DragOver(1, 0);
    // A second exchange while the first is under way is not made.
    Release();
    // This would exchange the blue at (0, 2) with the yellow beside it. The grid changes at once
    // when an exchange is accepted, so finding "B" there straight afterwards proves that it was
    // refused.
    Press(0, 2);
    DragOver(1, 2);
    Release();
    EXPECT_EQ(Code(0, 2), "B");
    // On to the frame the pieces arrive, 15 after the exchange started.
    host().Step(11);

    EXPECT_EQ(Rows()[0], ". . .") << "the lines resolved as a player's match";
    EXPECT_EQ(Rows()[1], ". . .");
    EXPECT_EQ(board().gameState.collectedCandies[Game::Common::CandyColor::Red], 3);
    EXPECT_FALSE(Armed());
    // Two were in stock and one was used, so the refused second exchange cost nothing.
    EXPECT_EQ(Stock(BoosterType::Switch), 1);
    EXPECT_EQ(board().currentLimit, 20);
}

TEST_F(Boosters, ArmingTakesTheHintAwayAndAnUnusedBoosterBringsItBack) {
    LoadWithStock({"R G R", "G R G", "B Y B"}, BoosterType::Lollipop, 1);
    board().RestartSuggestedMatchRoutine();  // as play starts
    host().RunFor(5.1);
    ASSERT_FALSE(board().suggestedMatch.empty());

    Arm(BoosterType::Lollipop);
    EXPECT_TRUE(board().suggestedMatch.empty());
    // Longer than the 5.1 seconds after which the hint appeared above, so a hint routine still
    // running would have shown one by now.
    host().RunFor(6);
    EXPECT_TRUE(board().suggestedMatch.empty()) << "no hint while a booster is armed";

    TapOffTheBoard();
    // The wait starts again from the moment of disarming, and the hint is back after the same time
    // as at first.
    host().RunFor(5.1);
    EXPECT_FALSE(board().suggestedMatch.empty());
}

TEST_F(Boosters, GiftRedrawsEvery1_2SecondsUntilItLandsOnAPlainCandy) {
    // One plain candy among blockers, special candies, a collectable and an empty cell.
    const std::vector<std::string> rows = {"M Rh U", "* B .", "Gw c M"};
    LoadRows(rows);
    board().StartRoutine(board().GiftABoosterAtStartingOfTheLevel());
    // Only (1, 1) can take the gift, so a change of its code marks the end. The limit of 120 stops
    // the test if that never happens.
    ASSERT_TRUE(host().RunUntil([this] { return Code(1, 1) != "B"; }, 120));

    // Each attempt plays the sound, including those that miss, so the play times give the rhythm
    // of the redraws.
    const std::vector<double> attempts = PlayTimes("BoosterAward");
    // Depends on the random seed: if the first draw hit the candy, there would be no interval to
    // measure.
    ASSERT_GT(attempts.size(), 1u) << "the seed should miss at first";
    for (std::size_t i = 1; i < attempts.size(); ++i) EXPECT_NEAR(attempts[i] - attempts[i - 1], 1.2, 0.02);
    EXPECT_TRUE(GameBoard::IsSpecialCandy(board().GetTile(1, 1))) << Code(1, 1);
    std::vector<std::string> after = Rows();
    // Row 1 reads "* B ." at first, so the cell's code starts at character 2. The gift's code may
    // be one or two characters long, and replacing its full length with "B" restores the original
    // row for the comparison.
    after[1].replace(2, Code(1, 1).size(), "B");
    EXPECT_EQ(after, rows) << "every miss left the board alone";

    // Three seconds cover two more intervals of 1.2, so a routine that kept drawing would have
    // played the sound again.
    host().RunFor(3);
    EXPECT_EQ(PlayTimes("BoosterAward").size(), attempts.size()) << "one gift";
}

TEST_F(Boosters, GiftOnABoardWithoutAPlainCandyIsDropped) {
    const std::vector<std::string> rows = {"M Rh", "* c"};
    LoadRows(rows);
    // Without a plain candy the redraws could never succeed. The gift has to be given up before
    // the first attempt, so no sound is heard and the board stays as it was.
    board().StartRoutine(board().GiftABoosterAtStartingOfTheLevel());
    host().RunFor(5);
    EXPECT_EQ(Plays("BoosterAward"), 0);
    EXPECT_EQ(Rows(), rows);
}

}  // namespace
}  // namespace Lumora::Tests
