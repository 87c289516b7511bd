/*
 * Checks how the level tool's player ranks moves and which moves it may choose. Boards are drawn
 * as rows of piece codes and loaded through the board fixture, along with any goals for the level.
 * UsableMoves lists the swaps the board accepts, GoalPlayer::Value scores one of them against what
 * the goals still want, and the tests compare two scores instead of fixing exact numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/board/BoardTestSupport.h"
#include "tools/levels/GoalPlayer.h"
#include "tools/levels/UsableMoves.h"

namespace Lumora::Tests {
namespace {

using Tools::Levels::GoalPlayer;
using Tools::Levels::UsableMove;
using Tools::Levels::UsableMoves;
using Tools::Sim::CellMove;
using json = nlohmann::json;

json Goals(const std::string& type, const json& fields) {
    // Goals("CollectCandyGoal", {{"amount", 9}}) gives a "goals" list with one object that holds
    // the full type name and the amount, ready to be passed as level overrides.
    json goal = {{"$type", "Lumora.Game.Common." + type}};
    goal.update(fields);
    return {{"goals", json::array({goal})}};
}

bool SameSwap(const CellMove& a, const CellMove& b) {
    const auto same = [](const Tools::Sim::Cell& p, const Tools::Sim::Cell& q) {
        return p.x == q.x && p.y == q.y;
    };
    // A swap has no direction, so exchanging the two ends gives the same move.
    return (same(a.from, b.from) && same(a.to, b.to)) || (same(a.from, b.to) && same(a.to, b.from));
}

class GoalPlayerTest : public BoardTest {
protected:
    // Looks the swap up in the list first, because the score is computed from a UsableMove and not
    // from bare cells. A swap the board refuses is recorded as a failure and counts as 0.
    double ValueOf(const CellMove& move) {
        const std::vector<UsableMove> moves = UsableMoves(board());
        const auto found =
            std::ranges::find_if(moves, [&](const UsableMove& m) { return SameSwap(m.move, move); });
        EXPECT_NE(found, moves.end()) << "the board does not take the move";
        return found == moves.end() ? 0 : GoalPlayer::Value(board(), *found, GoalPlayer::WantsOf(board()));
    }
};

// Two lines of three on the top row: blue by moving (2,1) up, red by moving (5,1) up.
const std::vector<std::string> kTwoLines = {"B B G R R G", "O Y B P O R", "Y O P Y P O"};
// Cells are written as column then row, with row 0 at the top. Lifting the B at column 2 turns "B
// B G" into three blues.
const CellMove kBlueLine{{2, 1}, {2, 0}};
const CellMove kRedLine{{5, 1}, {5, 0}};

TEST_F(GoalPlayerTest, PrefersTheMoveThatAdvancesAnUnmetGoalOrMakesMore) {
    struct Case {
        std::string name;
        std::vector<std::string> rows;
        json overrides;
        CellMove better;
        CellMove worse;
    };
    // Each row puts one advantage on the better move, such as honey under its line or chocolate
    // next to it. The candy goals ask for 9 while a line brings 3, so they are still unmet when
    // the moves are scored. Rows with an empty object set no goal and compare the size or kind of
    // the match alone.
    const std::vector<Case> cases = {
        {"candies of the goal's colour", kTwoLines,
         Goals("CollectCandyGoal", {{"candyType", "Blue"}, {"amount", 9}}), kBlueLine, kRedLine},
        {"the same, for the other colour", kTwoLines,
         Goals("CollectCandyGoal", {{"candyType", "Red"}, {"amount", 9}}), kRedLine, kBlueLine},
        {"honey under the line",
         {"B B G R/H R/H G", "O Y B P O R", "Y O P Y P O"},
         Goals("CollectElementGoal", {{"elementType", "Honey"}, {"amount", 2}}),
         kRedLine,
         kBlueLine},
        {"strong syrup under the line for a weak-syrup goal",
         {"B/S B G R R G", "O Y B P O R", "Y O P Y P O"},
         Goals("CollectElementGoal", {{"elementType", "Syrup1"}, {"amount", 2}}),
         kBlueLine,
         kRedLine},
        {"a marshmallow beside the line",
         {"B B G R R G", "O Y B M O R", "Y O P Y P O"},
         Goals("CollectSpecialBlockGoal", {{"specialBlockType", "Marshmallow"}, {"amount", 1}}),
         kRedLine,
         kBlueLine},
        {"chocolate beside the line for the chocolate goal",
         {"B B G R R G", "C Y B P O R", "Y O P Y P O"},
         Goals("DestroyAllChocolateGoal", {{"completed", false}}),
         kBlueLine,
         kRedLine},
        {"a cherry above the line",
         {"Y O P c Y O", "B B G R R G", "O Y B P O R", "Y O P Y P O"},
         Goals("CollectCollectableGoal", {{"collectableType", "Cherry"}, {"amount", 1}}),
         {{5, 2}, {5, 1}},
         {{2, 2}, {2, 1}}},
        {"a line of four over a line of three",
         {"B B G B R R G", "O Y B P O P R", "Y O P Y P O O"},
         json::object(),
         kBlueLine,
         {{6, 1}, {6, 0}}},
        {"a combo over a line",
         {"B B G R R G", "O Y B P O R", "Gh Ow P Y P O"},
         json::object(),
         {{0, 2}, {1, 2}},
         kBlueLine},
        {"a met goal asks for nothing more",
         kTwoLines,
         Goals("CollectCandyGoal", {{"candyType", "Blue"}, {"amount", 0}}),
         kRedLine,
         {{0, 0}, {0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadRows(c.rows, c.overrides);
        // A worse move that starts and ends on the same cell is no real swap. It marks the row
        // that expects equal scores: an amount of 0 is met from the start, so blue has no
        // advantage over red.
        if (c.worse.from.x == c.worse.to.x && c.worse.from.y == c.worse.to.y) {
            // Both lines are worth the same once nothing is wanted of them.
            EXPECT_DOUBLE_EQ(ValueOf(kBlueLine), ValueOf(c.better));
            continue;
        }
        EXPECT_GT(ValueOf(c.better), ValueOf(c.worse));
    }
}

TEST_F(GoalPlayerTest, OffersEveryMoveTheBoardTakesAndNoneItRefuses) {
    // The red line's moving piece stands on ice; the striped and the wrapped candy make a combo.
    LoadRows({"B B G R R G", "O Y B P O R/I", "Gh Ow P Y P O"});
    const std::vector<UsableMove> moves = UsableMoves(board());
    const auto count = [&](const CellMove& move) {
        return std::ranges::count_if(moves, [&](const UsableMove& m) { return SameSwap(m.move, move); });
    };
    // The count accepts either direction, so 1 also means that the reverse of the swap is not
    // listed as a second move.
    EXPECT_EQ(count(kBlueLine), 1);
    EXPECT_EQ(count(kRedLine), 0) << "a piece on ice cannot be moved";
    EXPECT_EQ(count({{0, 2}, {1, 2}}), 1) << "a combo is offered once";
    // The combo flag must be set for the swap of the two special candies and for no other move.
    for (const UsableMove& move : moves) EXPECT_EQ(move.combo, SameSwap(move.move, {{0, 2}, {1, 2}}));

    // Whatever a seed does, the player only ever picks one of them.
    for (std::uint64_t seed = 0; seed < 20; ++seed) {
        GoalPlayer player(seed);
        const auto chosen = player.ChooseMove(board());
        // The choice is optional and must be checked before it is dereferenced.
        ASSERT_TRUE(chosen);
        EXPECT_EQ(count(*chosen), 1);
    }
}

}  // namespace
}  // namespace Lumora::Tests
