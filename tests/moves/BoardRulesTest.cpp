/*
 * Checks the board's consistency rules in two directions. The first test plays seeded random games
 * and expects no broken rule whenever the board has come to rest; the second damages a sound board
 * by hand and expects each fault to be named. Both use a checker that is kept across calls as well
 * as the one-off check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/common/BoardInvariants.h"
#include "platform/engine/Random.h"
#include "tests/moves/MoveTestSupport.h"

namespace Lumora::Tests {
namespace {

using Game::Common::GameBoard;

// Adds the choice of a random legal move to the move fixture. The board's own list of possible
// swaps is wider than what a drag can do, so it is filtered first.
class BoardRules : public MoveTest {
protected:
    // A swap the player can make: no blocker, nothing on ice.
    std::vector<GameBoard::Swap> PlayableSwaps() {
        std::vector<GameBoard::Swap> playable;
        for (const GameBoard::Swap& swap : board().possibleSwaps) {
            const Game::Common::Tile* a = swap.tileA.get();
            const Game::Common::Tile* b = swap.tileB.get();
            // The list holds references to pieces, and one without a piece behind it is left out.
            if (!a || !b) continue;
            if (a->kind() == Game::Common::PieceKind::SpecialBlock ||
                b->kind() == Game::Common::PieceKind::SpecialBlock)
                continue;
            if (board().IsIced(a->x, a->y) || board().IsIced(b->x, b->y)) continue;
            playable.push_back(swap);
        }
        return playable;
    }
};

TEST_F(BoardRules, EveryQuietBoardOfSeededRandomGamesHoldsTheBoardRules) {
    const std::vector<std::string> rows = {
        "? ? ? ? # ? ? ? ?",   "? ? ?/H ? ? ? ?/I ? ?", "? M ? ? ? ? ? C ?",
        "? ? ?/S ? U ? ? ? ?", "Rh ? ? ? ? ? ? Bw ?",   "?/s ? ? c ? ? ? M ?",
        "? ? ? ? ? ? ?/H ? ?", "? C ? ? ? U ? ? ?",     "? ? ? ? # ? ? * ?",
    };
    // A limit of 100 is far above the 12 moves played, so a game does not end for want of moves.
    const nlohmann::json overrides = {
        {"limit", 100},
        {"collectableChance", 5},
        {"goals",
         {{{"$type", "Lumora.Game.Common.CollectCollectableGoal"},
           {"collectableType", "Watermelon"},
           {"amount", 3}}}},
    };
    for (std::uint64_t seed : {11u, 12u, 13u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Seeded before the board is loaded, so that the swaps drawn below repeat from run to run
        // and a failure can be replayed from its seed.
        Engine::Random::InitState(seed);
        LoadRows(rows, overrides);
        ASSERT_TRUE(Game::Common::CheckBoardInvariants(board()).empty());
        // Kept over the whole game, as the simulator keeps one, while copies leave and rejoin their pools.
        Game::Common::BoardInvariantChecker kept;
        for (int move = 0; move < 12; ++move) {
            const auto swaps = PlayableSwaps();
            // A board without a playable swap ends this seed's game early and is not a failure.
            if (swaps.empty()) break;
            // Refers to the local copy of the list, which stays put while the move changes the
            // board's own. The draw relies on Range leaving out its upper end: with 5 swaps the
            // index runs from 0 to 4.
            const GameBoard::Swap& swap =
                swaps[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(swaps.size())))];
            const int movesBefore = board().currentLimit;
            Drag(swap.tileA->x, swap.tileA->y, swap.tileB->x, swap.tileB->y);
            // The move is charged at once, before the cascade has settled, and exactly one is
            // taken however much the swap sets off.
            EXPECT_EQ(board().currentLimit, movesBefore - 1) << "move " << move;
            // The rules are checked only at rest, as pieces are still moving before that; a board
            // that never settles ends the test.
            ASSERT_TRUE(RunUntilQuiet()) << "move " << move;
            for (const std::string& problem : kept.Check(board()))
                ADD_FAILURE() << "move " << move << ": " << problem;
        }
    }
}

TEST_F(BoardRules, TheCheckerNamesEachBrokenRule) {
    LoadRows({"R G B", "G M R", "O . B"});
    // A checker that has seen the sound board must name what a fresh one names once it breaks.
    Game::Common::BoardInvariantChecker kept;
    // Runs both checkers on the same board and requires equal lists, then hands back the fresh one
    // for comparison with the expected text.
    const auto problems = [&] {
        std::vector<std::string> fresh = Game::Common::CheckBoardInvariants(board());
        EXPECT_EQ(kept.Check(board()), fresh);
        return fresh;
    };
    EXPECT_TRUE(problems().empty()) << "a cell below a blocker may stay empty";

    Game::Common::Tile* red = board().GetTile(0, 0);
    // One call breaks several rules: the red piece now stands in two cells while its own
    // coordinates still say (0, 0), and the green piece that stood in (1, 0) has lost its cell.
    board().SetTile(red, 1, 0);
    Game::Common::Tile* leaked = board().GetTile(2, 2);
    // Empties a cell with no blocker above it, which is a fault, unlike the gap at (1, 2) below
    // the M. The blue piece taken out stays in use but has no cell, hence the message about its
    // pool.
    board().SetTile(nullptr, 2, 2);
    EXPECT_EQ(problems(), (std::vector<std::string>{
                              "piece 'RedCandy' stands in (0, 0) and (1, 0)",
                              "piece in (1, 0) takes itself for (0, 0)",
                              "cell (2, 2) is empty",
                              "'BlueCandy' of pool 'BlueCandyPool' is off the board",
                              "'GreenCandy' of pool 'GreenCandyPool' is off the board",
                          }));
    board().SetTile(leaked, 2, 2);
}

}  // namespace
}  // namespace Lumora::Tests
