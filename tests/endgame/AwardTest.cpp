/*
 * Winning with moves to spare starts a timed award sequence: the moves left become special
 * candies, these explode, and the win popup opens last. Win() lays out a level without goals, so
 * the end check it calls wins at once, and it notes the moment in wonAt. The tests then step the
 * host and measure popups, new candies and explosions from wonAt, so Win() has to run before
 * anything is timed. The sequence moves on only while the host is stepped.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/common/BoardInvariants.h"
#include "game/common/FlyingEffect.h"
#include "game/common/GameBoard.h"
#include "game/common/StripedCandy.h"
#include "tests/endgame/EndGameTestSupport.h"

namespace Lumora::Tests {
namespace {

using json = nlohmann::json;
using Game::Common::PieceKind;
namespace EndPopups = Game::Scenes::EndPopups;

// Twenty-five cells, well above the eight moves that the largest award here converts.
const std::vector<std::string> kRandomBoard(5, "? ? ? ? ?");

class Award : public EndGameTest {
protected:
    // Wins a level with `movesLeft` moves left and its award on.
    void Win(int movesLeft, const char* awardType = "Striped",
             const std::vector<std::string>& rows = kRandomBoard) {
        // The empty goal list is what makes CheckEndGame() win whatever the score is.
        LoadRows(rows, {{"goals", json::array()},
                        {"awardSpecialCandies", true},
                        {"awardedSpecialCandyType", awardType}});
        // Set after LoadRows() so that laying out the level cannot replace it.
        board().currentLimit = movesLeft;
        wonAt = Now();
        gameScene().CheckEndGame();
    }

    int Count(PieceKind kind) {
        int count = 0;
        // A cell may hold no tile, so the pointer is tested before kind(); the bool then adds 0 or
        // 1.
        for (const auto& tile : board().tiles()) count += tile && tile->kind() == kind;
        return count;
    }
    int CountSpecials() {
        return Count(PieceKind::StripedCandy) + Count(PieceKind::WrappedCandy) + Count(PieceKind::ColorBomb);
    }

    double wonAt = 0;
};

TEST_F(Award, TurnsEachMoveLeftIntoASpecialCandyThenExplodesOneASecondThenOpensTheWinPopup) {
    Win(3);
    EXPECT_TRUE(board().currentlyAwarding);

    // Times (from the win) at which the number of special candies on the board went up or down.
    std::vector<double> created;
    std::vector<double> exploded;
    std::vector<std::string> limits;
    // PopupDelay() is -1 until the popup is requested, which keeps the loop going. The 20 s bound
    // ends the test with failed expectations instead of a hang if the popup never comes.
    while (PopupDelay(EndPopups::kWin, wonAt) < 0 && Now() - wonAt < 20) {
        // Comparing the count around a single step dates a change to that step. A candy made and
        // another lost in the same step would cancel out, but the last one is made at 3.65 s and
        // the first explosion comes at 4.15 s.
        const int before = CountSpecials();
        host().Step();
        const int after = CountSpecials();
        if (after > before) {
            created.push_back(Now() - wonAt);
            // Read in the step that made the candy, which shows that the moves display has already
            // gone down by then: 2 after the first of three.
            limits.push_back(scene().gameUi->shown().limitText);
        } else if (after < before) {
            exploded.push_back(Now() - wonAt);
        }
    }
    EXPECT_NEAR(PopupDelay(EndPopups::kSpecialCandiesAward, wonAt), 1.0, 1e-6);
    // 1 s, the award popup for 1.5 s, then each move: 0.05 s of flight and 0.5 s to the next.
    ASSERT_EQ(created.size(), 3u);
    EXPECT_NEAR(created[0], 2.55, 1e-6);
    EXPECT_NEAR(created[1], 3.10, 1e-6);
    EXPECT_NEAR(created[2], 3.65, 1e-6);
    EXPECT_EQ(limits, (std::vector<std::string>{"2", "1", "0"}));

    // One explosion a second from 0.5 s after the last special, a chain taking several at once.
    ASSERT_FALSE(exploded.empty());
    // The last special appears at 3.65 s, so the first explosion is due at 4.15 s, the next at
    // 5.15 s. How many there are depends on the random board, hence the loop over whatever was
    // recorded.
    for (std::size_t i = 0; i < exploded.size(); ++i)
        EXPECT_NEAR(exploded[i], 4.15 + static_cast<double>(i), 1e-6);
    // The popup waits one more second after the last explosion: with explosions at 4.15 and 5.15 s
    // it opens at 6.15 s.
    EXPECT_NEAR(PopupDelay(EndPopups::kWin, wonAt), exploded.back() + 1.0, 1e-6);
    EXPECT_EQ(CountSpecials(), 0);
    EXPECT_TRUE(Game::Common::CheckBoardInvariants(board()).empty());
    EXPECT_EQ(gameScene().winResult()->score, board().gameState.score) << "the explosions scored first";
}

TEST_F(Award, StripedAwardsRunBothWaysAndWrappedAwardsAreAllWrapped) {
    const struct {
        const char* type;
        int horizontal;  // at least
        int vertical;
        int wrapped;
    } cases[] = {{"Striped", 1, 1, 0}, {"Wrapped", 0, 0, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // The previous case's scene still lists its win popup, which would end the loop below
        // before its first step.
        UseFreshScene();
        Win(8, c.type);
        int horizontal = 0;
        int vertical = 0;
        int wrapped = 0;
        std::vector<Game::Common::TileRef> seen;
        // Eight moves put the last candy at 2.55 + 7 * 0.55 = 6.40 s. Even eight separate
        // explosions would then end at 13.90 s and open the popup at 14.90 s, well inside 30 s.
        while (PopupDelay(EndPopups::kWin, wonAt) < 0 && Now() - wonAt < 30) {
            host().Step();
            for (const auto& tile : board().tiles()) {
                if (!tile || !tile->IsSpecialCandy() ||
                    std::find(seen.begin(), seen.end(), tile) != seen.end())
                    continue;
                // A candy stays on the board for many steps, so it is remembered here and counted
                // once.
                seen.push_back(tile);
                if (tile->kind() == PieceKind::WrappedCandy) ++wrapped;
                if (tile->kind() != PieceKind::StripedCandy) continue;
                // The kind check just above is what makes this static_cast valid.
                const auto& striped = static_cast<const Game::Common::StripedCandy&>(*tile);
                (striped.direction == Game::Common::StripeDirection::Horizontal ? horizontal : vertical) += 1;
            }
        }
        // One candy for each of the eight moves; a color bomb would be marked as seen but leave
        // this sum short.
        EXPECT_EQ(horizontal + vertical + wrapped, 8);
        EXPECT_GE(horizontal, c.horizontal);
        EXPECT_GE(vertical, c.vertical);
        EXPECT_EQ(wrapped, c.wrapped);
    }
}

TEST_F(Award, EachConvertedMoveFliesFromTheMovesDisplayToItsCandy) {
    Game::Common::RegisterFlyingEffect(host().engine());
    board().remainingMovesObj = std::string(Game::Common::kFlyingEffectTemplate);
    Engine::GameObject& movesText = Engine::CreateGameObject("MovesText");
    movesText.transform().SetPosition({-3, 6, 0});
    board().movesTextPos = &movesText;
    Win(1);
    // 1 s of delay and 1.5 s of award popup have passed, so the effect exists but its 0.05 s
    // flight has not carried it anywhere yet.
    host().RunFor(2.5);
    const int picked = board().randomIdx;
    Engine::GameObject* effect = board().go.get();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->name, "moveLeft" + std::to_string(picked));
    EXPECT_EQ(effect->transform().position(), (Engine::Vec3{-3, 6, 0})) << "it starts at the moves display";
    // Now 2.6 s after the win, past the arrival at 2.55 s. The trail is checked here and again 0.2
    // s later, on either side of its 0.25 s.
    host().RunFor(0.1);
    EXPECT_EQ(effect->transform().position(), board().tilePositions[static_cast<std::size_t>(picked)]);
    ASSERT_FALSE(effect->children().empty());
    EXPECT_TRUE(effect->children().front()->activeSelf()) << "the trail lasts 0.25 s";
    host().RunFor(0.2);
    EXPECT_FALSE(effect->children().front()->activeSelf());
}

TEST_F(Award, ABoardWithoutPlainCandiesConvertsNothingAndStillOpensTheWinPopup) {
    // None of these cells can be converted, so the flight, the gap between moves and the
    // explosions take no time: 1.0 + 1.5 = 2.5 s to the popup.
    Win(3, "Striped", {"M U M", "U # U"});
    host().RunFor(3.0);
    EXPECT_NEAR(PopupDelay(EndPopups::kWin, wonAt), 2.5, 1e-6) << "right after the award popup's time";
    EXPECT_EQ(board().currentLimit, 3) << "moves that found no candy stay unconverted";
    EXPECT_FALSE(board().AwardRunning());
}

}  // namespace
}  // namespace Lumora::Tests
