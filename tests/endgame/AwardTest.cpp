#include <gtest/gtest.h>

#include "game/common/GameBoard.h"
#include "game/common/StripedCandy.h"
#include "tests/endgame/EndGameTestSupport.h"

namespace Lumora::Tests {
namespace {

using json = nlohmann::json;
using Game::Common::PieceKind;
namespace EndPopups = Game::Scenes::EndPopups;

const std::vector<std::string> kRandomBoard(5, "? ? ? ? ?");

class Award : public EndGameTest {
protected:
    // Wins a level with `movesLeft` moves left and its award on.
    void Win(int movesLeft, const char* awardType = "Striped",
             const std::vector<std::string>& rows = kRandomBoard) {
        LoadRows(rows, {{"goals", json::array()},
                        {"awardSpecialCandies", true},
                        {"awardedSpecialCandyType", awardType}});
        board().currentLimit = movesLeft;
        wonAt = Now();
        gameScene().CheckEndGame();
    }

    int Count(PieceKind kind) {
        int count = 0;
        for (const auto& tile : board().tiles()) count += tile && tile->kind() == kind;
        return count;
    }
    int CountSpecials() {
        return Count(PieceKind::StripedCandy) + Count(PieceKind::WrappedCandy) + Count(PieceKind::ColorBomb);
    }

    double wonAt = 0;
};

TEST_F(Award, TurnsEachMoveLeftIntoASpecialCandyEvery055Seconds) {
    Win(3);
    EXPECT_TRUE(board().currentlyAwarding);
    EXPECT_TRUE(Popups().empty()) << "no win popup before the award";

    std::vector<double> created;
    std::vector<std::string> limits;
    while (created.size() < 3 && Now() - wonAt < 10) {
        const int before = CountSpecials();
        host().Step();
        if (CountSpecials() > before) {
            created.push_back(Now() - wonAt);
            limits.push_back(scene().gameUi->shown().limitText);
        }
    }
    ASSERT_EQ(created.size(), 3u);
    EXPECT_NEAR(PopupDelay(EndPopups::kSpecialCandiesAward, wonAt), 1.0, 1e-6);
    // 1 s, the award popup for 1.5 s, then each move: 0.05 s of flight and 0.5 s to the next.
    EXPECT_NEAR(created[0], 2.55, 1e-6);
    EXPECT_NEAR(created[1], 3.10, 1e-6);
    EXPECT_NEAR(created[2], 3.65, 1e-6);
    EXPECT_EQ(limits, (std::vector<std::string>{"2", "1", "0"}));
    EXPECT_EQ(Count(PieceKind::Candy), 25 - 3) << "each special took a plain candy's cell";
}

TEST_F(Award, StripedAwardsRunBothWays) {
    Win(8, "Striped");
    host().RunFor(8.0);
    int horizontal = 0;
    int vertical = 0;
    for (const auto& tile : board().tiles()) {
        if (tile && tile->kind() == PieceKind::StripedCandy) {
            const auto& striped = static_cast<const Game::Common::StripedCandy&>(*tile);
            (striped.direction == Game::Common::StripeDirection::Horizontal ? horizontal : vertical) += 1;
        }
    }
    EXPECT_GT(horizontal, 0);
    EXPECT_GT(vertical, 0);
}

TEST_F(Award, WrappedAwardsAreAllWrapped) {
    Win(8, "Wrapped");
    host().RunFor(8.0);
    EXPECT_EQ(Count(PieceKind::WrappedCandy), 8);
    EXPECT_EQ(Count(PieceKind::StripedCandy), 0);
}

TEST_F(Award, ABoardWithoutPlainCandiesConvertsNothingAndStillOpensTheWinPopup) {
    Win(3, "Striped", {"M U M", "U # U"});
    host().RunFor(3.0);
    EXPECT_NEAR(PopupDelay(EndPopups::kWin, wonAt), 2.5, 1e-6) << "right after the award popup's time";
    EXPECT_EQ(board().currentLimit, 3) << "moves that found no candy stay unconverted";
    EXPECT_FALSE(board().AwardRunning());
}

}  // namespace
}  // namespace Lumora::Tests
