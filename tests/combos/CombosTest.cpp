/*
 * Sets pairs of special pieces on small text-drawn boards, resolves the combo they make and checks
 * what is cleared, when, and with which sound. A test loads a board, takes a snapshot of its
 * pieces, resolves the pair and then moves the headless host's time forward, looking at the board
 * just before and just after the effect is due. Pieces are compared by identity with the snapshot,
 * so it must be taken before resolving. Tests that compare exact cleared cells also cut off
 * refills right after resolving, since a pooled piece could otherwise return and look as if it had
 * never gone.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/CoreTemplates.h"
#include "core/PooledObject.h"
#include "game/common/BoardInvariants.h"
#include "game/common/BoardNotation.h"
#include "game/common/CandyCombos.h"
#include "game/common/ColorBombCombos.h"
#include "game/common/ComboDetector.h"
#include "game/common/FlyingEffect.h"
#include "game/common/FxPool.h"
#include "game/common/GameBoard.h"
#include "game/common/StripedCandy.h"
#include "game/common/TilePool.h"
#include "platform/engine/Audio.h"
#include "platform/engine/MemoryStore.h"
#include "platform/engine/Store.h"
#include "tests/board/BoardTestSupport.h"

namespace Lumora::Tests {
namespace {

using Game::Common::CandyColor;
using Game::Common::Combo;
using Game::Common::GameBoard;
using Game::Common::PieceKind;
using Game::Common::StripedCandy;
using Game::Common::StripeDirection;
using Game::Common::Tile;
using Game::Common::TileRef;
using Cell = std::pair<int, int>;
using CellSet = std::set<Cell>;

// Boards are written as they stand when a combo resolves: the two pieces already exchanged, the dragged
// one (tileB) in its new cell.
class Combos : public BoardTest {
protected:
    // The log is cleared last, after the step, so that no sound played while the managers and
    // templates start up is counted by a test.
    void SetUp() override {
        BoardTest::SetUp();
        Engine::Store::Use(&store_);
        Core::RegisterCoreTemplates();
        Core::CreateAudioManagers();
        Game::Common::RegisterFlyingEffect(host().engine());
        host().Step();
        Engine::Audio::log().Clear();
    }

    // The engine holds a plain pointer to store_, a member of this fixture. It is taken back here,
    // before the fixture and the store with it are destroyed.
    void TearDown() override {
        Engine::Store::Use(nullptr);
        BoardTest::TearDown();
    }

    // A board of random candies with the listed pieces placed.
    void LoadFilled(int width, int height, const std::vector<std::pair<Cell, std::string>>& pieces) {
        // The grid is indexed row first, while a Cell is (x, y), so cell.second picks the row.
        // With width 3, height 2 and {{1, 0}, "Rh"} the rows become "? Rh ?" and "? ? ?".
        std::vector<std::vector<std::string>> cells(
            static_cast<std::size_t>(height), std::vector<std::string>(static_cast<std::size_t>(width), "?"));
        for (const auto& [cell, code] : pieces)
            cells[static_cast<std::size_t>(cell.second)][static_cast<std::size_t>(cell.first)] = code;
        std::vector<std::string> rows;
        for (const auto& row : cells) {
            std::string text;
            for (const std::string& code : row) text += (text.empty() ? "" : " ") + code;
            rows.push_back(text);
        }
        // StopRefills empties the board's handle to the pools. A test that loads several boards in
        // a row needs it back before the next rows are laid out.
        board().tilePool = scene().tilePool;
        LoadRows(rows);
    }

    // Gives null when the pair makes no combo. The order of the arguments matters: `a` ends up as
    // tileA and `b`, the dragged piece, as tileB.
    std::unique_ptr<Combo> ComboOf(Cell a, Cell b) {
        return board().comboDetector.GetCombo(board().GetTile(a.first, a.second),
                                              board().GetTile(b.first, b.second));
    }

    // The combo the pair makes, resolved now.
    void Resolve(Cell a, Cell b) {
        // The combo object is destroyed when this helper returns, although its effects come up to
        // 1.5 s later. Whatever is delayed must therefore not rely on the object still being
        // there.
        const std::unique_ptr<Combo> combo = ComboOf(a, b);
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_NE(combo, nullptr);
        combo->Resolve(board(), board().tiles(), board().fxPool.get());
    }

    // Returned by value, so the list keeps the old layout while the board changes. Cell (x, y) is
    // at index y * width + x.
    std::vector<TileRef> Snapshot() { return board().tiles(); }

    // Refills draw on the pools exploded pieces go back to, so a piece that went could come straight
    // back; a board without its pools refills nothing, and what went stays gone.
    void StopRefills() { board().tilePool = {}; }

    // The cells whose piece of `before` is no longer on the board.
    CellSet Gone(const std::vector<TileRef>& before) {
        // A piece counts as gone only if it is nowhere on the grid. One that merely fell to
        // another cell is still found, and what now stands in its old cell plays no part. The cell
        // reported is the old one: on a board 5 wide, index 13 gives (13 % 5, 13 / 5) = (3, 2).
        CellSet gone;
        for (std::size_t index = 0; index < before.size(); ++index) {
            if (before[index] && board().grid().IndexOf(before[index].get()) < 0)
                gone.insert(
                    {static_cast<int>(index) % board().width(), static_cast<int>(index) / board().width()});
        }
        return gone;
    }

    // The cells of `before` for which `cleared` holds and whose piece an explosion can take.
    CellSet Expected(const std::vector<TileRef>& before, const std::function<bool(int, int)>& cleared) {
        // Empty cells, indestructible pieces and collectables are dropped here, so `cleared` needs
        // to describe only the shape of the area and not what happens to lie in it.
        CellSet cells;
        for (std::size_t index = 0; index < before.size(); ++index) {
            const Tile* piece = before[index].get();
            const int x = static_cast<int>(index) % board().width();
            const int y = static_cast<int>(index) / board().width();
            if (piece && piece->destructable && piece->kind() != PieceKind::Collectable && cleared(x, y))
                cells.insert({x, y});
        }
        return cells;
    }

    // Each candy that gave way in the cells is back on its pool's free stack, unless it is a special
    // of the kind made there, taken straight back from that stack for its own cell.
    void ExpectBackInTheirPools(const std::vector<TileRef>& before, const std::vector<Cell>& cells) {
        // Each listed cell must have held a piece when `before` was taken, because the piece is
        // read without a further check.
        for (const auto& [x, y] : cells) {
            const Tile* replaced = before[static_cast<std::size_t>(board().grid().CellIndex(x, y))].get();
            if (replaced == board().GetTile(x, y)) continue;
            EXPECT_FALSE(replaced->gameObject().activeSelf()) << x << "," << y;
            // A piece without the component fails the expectation instead of crashing the test, as
            // isFree() is asked only when the pointer is set.
            const auto* pooled = replaced->gameObject().GetComponent<Core::PooledObject>();
            EXPECT_TRUE(pooled && pooled->isFree()) << x << "," << y;
        }
    }

    // Until nothing settles any more; then every pooled piece is on the board or free, none lost.
    void RunUntilAtRest() {
        // The limit of 30 makes a board that never settles fail the test instead of hanging it. An
        // empty list from the invariant check means that no rule is broken.
        ASSERT_TRUE(
            host().RunUntil([&] { return !board().inputLocked && board().settlingRoutines() == 0; }, 30));
        EXPECT_EQ(Game::Common::CheckBoardInvariants(board()), std::vector<std::string>{});
    }

    // Adds up all colours, so a candy exploded twice shows as one too many whatever its colour.
    int CandiesCounted() {
        int total = 0;
        for (const auto& [color, count] : board().gameState.collectedCandies) total += count;
        return total;
    }

    std::string Code(int x, int y) { return Game::Common::CellCode(board(), x, y); }

    // Counts since the log was last cleared, so a test clears it just before the action it wants
    // to measure.
    static int Plays(std::string_view clip) { return Engine::Audio::log().CountPlays(clip); }

private:
    Engine::MemoryStore store_;
};

// One row offers every piece needed, and a case picks two by column: 0 and 1 are colour bombs, 2
// and 3 wrapped, 4 and 5 striped, 6 a plain candy, 7 a marshmallow, 8 a cherry. Pairs such as
// columns 0 and 4 are not neighbours, so the detector must judge by the pieces alone and not by
// their distance.
TEST_F(Combos, TheDetectorTakesTheFirstRowOfItsTableThatFitsInEitherOrder) {
    LoadRows({"* * Rw Gw Bh Yv P M c"});
    struct Case {
        Cell a, b;
        const std::type_info* combo;  // null: no combo
    };
    using namespace Game::Common;
    // Several pairs appear with the bomb or the wrapped candy second, to show that order does not
    // change the type. The last four make nothing: a stripe or a wrapped candy needs another
    // special, and a bomb does not combine with a marshmallow or a cherry.
    const std::vector<Case> cases = {
        {{0, 0}, {1, 0}, &typeid(TwoColorBombCombo)},
        {{0, 0}, {2, 0}, &typeid(ColorBombWithWrappedCandyCombo)},
        {{2, 0}, {0, 0}, &typeid(ColorBombWithWrappedCandyCombo)},
        {{0, 0}, {4, 0}, &typeid(ColorBombWithStripedCandyCombo)},
        {{5, 0}, {0, 0}, &typeid(ColorBombWithStripedCandyCombo)},
        {{0, 0}, {6, 0}, &typeid(ColorBombWithCandyCombo)},
        {{6, 0}, {1, 0}, &typeid(ColorBombWithCandyCombo)},
        {{2, 0}, {3, 0}, &typeid(TwoWrappedCandyCombo)},
        {{2, 0}, {4, 0}, &typeid(WrappedWithStripedCandyCombo)},
        {{5, 0}, {3, 0}, &typeid(WrappedWithStripedCandyCombo)},
        {{4, 0}, {5, 0}, &typeid(TwoStripedCandyCombo)},
        {{4, 0}, {6, 0}, nullptr},
        {{2, 0}, {6, 0}, nullptr},
        {{0, 0}, {7, 0}, nullptr},
        {{8, 0}, {1, 0}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << Code(c.a.first, 0) << " + " << Code(c.b.first, 0));
        const std::unique_ptr<Combo> combo = ComboOf(c.a, c.b);
        if (!c.combo) {
            EXPECT_EQ(combo, nullptr);
            continue;
        }
        ASSERT_NE(combo, nullptr);
        // typeid on a reference to a polymorphic object gives its dynamic type, which is the
        // concrete combo class wanted here.
        const Combo& made = *combo;
        EXPECT_EQ(typeid(made), *c.combo);
        // A match found in the swapped order must not swap the tiles. For {2, 0} and {0, 0}, tileA
        // stays the wrapped candy and tileB the bomb.
        EXPECT_EQ(combo->tileA.get(), board().GetTile(c.a.first, c.a.second));
        EXPECT_EQ(combo->tileB.get(), board().GetTile(c.b.first, c.b.second));
    }
}

TEST_F(Combos, LineAndSquareCombosClearTheirAreaTogetherAfterSevenTenthsOfASecondEdgesIncluded) {
    // In each case `b` is the dragged piece and the centre of the area; `a` only supplies the
    // second special. `cleared` describes the area by (x, y) and is filtered by Expected
    // afterwards.
    struct Case {
        const char* name;
        int width, height;
        std::vector<std::pair<Cell, std::string>> pieces;
        Cell a, b;
        std::function<bool(int, int)> cleared;
        const char* sound;
    };
    // Reach 1 around 3 accepts 2 to 4, three lines; reach 2 accepts 1 to 5, the side of the 5 x 5
    // square.
    const auto near = [](int v, int centre, int reach) { return std::abs(v - centre) <= reach; };
    // In the case with one stripe of each direction, row 2 and column 2 cover 9 cells. The
    // marshmallow at (2, 0) goes, while the block at (2, 4) and the cherry at (0, 2) are filtered
    // out, which leaves 7 cells to be gone.
    const std::vector<Case> cases = {
        {"two horizontal stripes: three rows",
         5,
         5,
         {{{1, 2}, "Rh"}, {{2, 2}, "Gh"}},
         {1, 2},
         {2, 2},
         [&](int, int y) { return near(y, 2, 1); },
         "LineVerticalHorizontal"},
        {"two horizontal stripes on the top row: the two rows there are",
         5,
         5,
         {{{1, 0}, "Rh"}, {{2, 0}, "Gh"}},
         {1, 0},
         {2, 0},
         [](int, int y) { return y <= 1; },
         "LineVerticalHorizontal"},
        {"two vertical stripes on the right edge: two columns",
         5,
         5,
         {{{4, 1}, "Rv"}, {{4, 2}, "Bv"}},
         {4, 1},
         {4, 2},
         [](int x, int) { return x >= 3; },
         "LineVerticalHorizontal"},
        {"one of each: the row and column of the dragged piece; a marshmallow goes, an unbreakable block and "
         "a "
         "cherry stay",
         5,
         5,
         {{{1, 2}, "Rv"}, {{2, 2}, "Gh"}, {{2, 0}, "M"}, {{2, 4}, "U"}, {{0, 2}, "c"}},
         {1, 2},
         {2, 2},
         [](int x, int y) { return x == 2 || y == 2; },
         "LineVerticalHorizontal"},
        {"wrapped and striped: three rows and three columns",
         7,
         7,
         {{{3, 2}, "Rh"}, {{3, 3}, "Gw"}},
         {3, 2},
         {3, 3},
         [&](int x, int y) { return near(x, 3, 1) || near(y, 3, 1); },
         "LineVerticalHorizontal"},
        {"wrapped and striped in a corner",
         5,
         5,
         {{{1, 0}, "Gv"}, {{0, 0}, "Rw"}},
         {1, 0},
         {0, 0},
         [](int x, int y) { return x <= 1 || y <= 1; },
         "LineVerticalHorizontal"},
        {"two wrapped: the 5 x 5 square",
         7,
         7,
         {{{3, 2}, "Gw"}, {{3, 3}, "Rw"}},
         {3, 2},
         {3, 3},
         [&](int x, int y) { return near(x, 3, 2) && near(y, 3, 2); },
         "CandyWrap"},
        {"two wrapped in a corner: what of the square lies on the board",
         5,
         5,
         {{{0, 1}, "Bw"}, {{0, 0}, "Rw"}},
         {0, 1},
         {0, 0},
         [](int x, int y) { return x <= 2 && y <= 2; },
         "CandyWrap"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadFilled(c.width, c.height, c.pieces);
        // Without this, the same sound from an earlier case would be counted again.
        Engine::Audio::log().Clear();
        const std::vector<TileRef> before = Snapshot();
        Resolve(c.a, c.b);
        // Has to come before time moves on, since the refills follow the explosion. The next
        // LoadFilled puts the pools back.
        StopRefills();
        EXPECT_EQ(Plays(c.sound), 1);
        EXPECT_TRUE(board().inputLocked);
        // The looks at 0.6 s and 0.75 s bracket the explosion: nothing may be missing at the
        // first, and the whole area must be missing at the second, so it goes in one stroke and
        // not cell by cell.
        host().RunFor(0.6);
        EXPECT_TRUE(Gone(before).empty());
        host().RunFor(0.15);
        EXPECT_EQ(Gone(before), Expected(before, c.cleared));
        // The next case lays out its board only after the lock of this one has been released.
        ASSERT_TRUE(host().RunUntil([&] { return !board().inputLocked; }, 30));
    }
}

// Row 2 and column 2 of a 5 x 5 board have 5 + 5 - 1 = 9 cells; exploding the crossing for both
// lines would give 10. Refills may run, because counts are compared here and not pieces.
TEST_F(Combos, TheCellWhereTheRowAndColumnOfTwoStripesCrossIsExplodedOnce) {
    LoadFilled(5, 5, {{{2, 1}, "Rv"}, {{2, 2}, "Gh"}});
    Engine::Audio::log().Clear();
    Resolve({2, 1}, {2, 2});
    host().RunFor(0.75);
    EXPECT_EQ(CandiesCounted(), 9);
    EXPECT_EQ(Plays("CandyMatch"), 9);
}

TEST_F(Combos, TwoColourBombsTakeEveryCandyAndBombButLeaveBlockersAndCollectables) {
    LoadRows({
        "R G/H M B",
        "Bh * * Y",
        "C O Pw U",
        "c G R m",
    });
    const std::vector<TileRef> before = Snapshot();
    // Indices are y * 4 + x, so these are (2, 0), (0, 2), (3, 2), (0, 3) and (3, 3). The other 11
    // of the 16 cells must be gone. The marshmallow survives here, although a line combo takes it.
    const std::vector<TileRef> stay = {before[2], before[8], before[11], before[12], before[15]};
    Engine::Audio::log().Clear();
    Resolve({1, 1}, {2, 1});
    StopRefills();
    host().RunFor(0.75);
    EXPECT_EQ(
        Gone(before),
        (CellSet{{0, 0}, {1, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {1, 3}, {2, 3}}));
    for (const TileRef& piece : stay) EXPECT_GE(board().grid().IndexOf(piece.get()), 0);
    EXPECT_EQ(board().ElementAt(1, 0), Game::Common::ElementType::None) << "the honey went with its candy";
    EXPECT_EQ(Plays("ColorBomb"), 1 + 2) << "the combo's, then each bomb's own";
}

TEST_F(Combos, AColourBombWithACandyBeamsAtEveryCandyOfItsColourAndTakesThemWithItselfAfterSevenTenths) {
    LoadRows({
        "R G B Y",
        "Gh Rh O G",
        "B Y Rw P",
        "Y B * R",
    });
    board().remainingMovesObj = std::string(Game::Common::kFlyingEffectTemplate);
    const std::vector<TileRef> before = Snapshot();
    Resolve({3, 3}, {2, 3});  // the bomb was dragged from (3, 3) onto the red's cell
    StopRefills();
    ASSERT_EQ(board().goAry.size(), 4u) << "one beam per red candy";
    EXPECT_TRUE(board().inputLocked) << "nothing may be swapped while the bomb waits";
    // By now the beams must have arrived, while the reds are still in place. That is why their
    // positions can be read from the board at this moment.
    host().RunFor(0.3);
    std::set<std::pair<float, float>> targets;
    for (const CellSet::value_type& cell : CellSet{{0, 0}, {1, 1}, {2, 2}, {3, 3}}) {
        const Engine::Vec3 p = board().GetTile(cell.first, cell.second)->transform().position();
        targets.insert({p.x, p.y});
    }
    // The positions are compared as exact floats, so a beam has to end precisely on the piece and
    // not merely near it.
    for (const auto& beam : board().goAry) {
        const Engine::Vec3 p = beam->transform().position();
        EXPECT_TRUE(targets.count({p.x, p.y})) << "a beam ends on a red candy";
        EXPECT_TRUE(beam->children().front()->activeSelf());
    }
    // 0.6 s in total; the step after it reaches 0.75 s, just past the moment of the explosion.
    host().RunFor(0.3);
    EXPECT_TRUE(Gone(before).empty());
    host().RunFor(0.15);
    // Exactly the four reds and the bomb. The striped red at (1, 1) and the wrapped one at (2, 2)
    // go like plain candies, with no row or square around them cleared by this time.
    EXPECT_EQ(Gone(before), (CellSet{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {2, 3}}));
    for (const auto& beam : board().goAry)
        EXPECT_FALSE(beam->children().front()->activeSelf()) << "trail out";
    // The bomb went with the reds but is not counted as one.
    EXPECT_EQ(board().gameState.collectedCandies[CandyColor::Red], 4);
    ASSERT_TRUE(host().RunUntil([&] { return !board().inputLocked; }, 30));
}

// Reds at (0, 0), (1, 1) wrapped, (2, 2), (3, 3) striped and the swapped striped one at (3, 4); none
// above the bomb, whose column falls when it goes.
const std::vector<std::string> kRedsAndABomb = {
    "R G B Y G", "G Rw P G B", "B P R B Y", "Y G B Rh P", "G B Y Rh *",
};
const std::vector<Cell> kReds = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {3, 4}};

TEST_F(Combos,
       AColourBombWithAStripedCandyTurnsEveryCandyOfItsColourIntoAStripeThatGoesOffOneAndAHalfSecondsLater) {
    LoadRows(kRedsAndABomb);
    const std::vector<TileRef> before = Snapshot();
    Resolve({3, 4}, {4, 4});

    std::vector<TileRef> stripes;
    // No time has passed since Resolve, so the exchange for stripes must already be done when it
    // returns, for the plain, the wrapped and the striped reds alike.
    for (const Cell& cell : kReds) {
        SCOPED_TRACE(testing::Message() << "cell " << cell.first << "," << cell.second);
        Tile* now = board().GetTile(cell.first, cell.second);
        ASSERT_NE(now, nullptr);
        ASSERT_EQ(now->kind(), PieceKind::StripedCandy);
        EXPECT_EQ(now->candyColor(), CandyColor::Red);
        stripes.emplace_back(now);
    }
    ExpectBackInTheirPools(before, kReds);
    EXPECT_EQ(CandiesCounted(), 0) << "the candies that gave way count nothing: their specials will";

    host().RunFor(1.2);  // the bomb has gone; the stripes wait, and so does the player
    // Index 24 is 4 * 5 + 4, the bomb's cell (4, 4).
    EXPECT_EQ(board().grid().IndexOf(before[24].get()), -1);
    EXPECT_TRUE(board().inputLocked);
    // Place and direction are noted while the stripes are still on the board, since after firing
    // they no longer are. The cast to StripedCandy holds because the kind of each was asserted
    // above.
    std::vector<std::pair<Cell, StripeDirection>> lines;
    for (const TileRef& stripe : stripes) {
        ASSERT_GE(board().grid().IndexOf(stripe.get()), 0);
        lines.push_back({{stripe->x, stripe->y}, static_cast<const StripedCandy*>(stripe.get())->direction});
    }

    host().RunFor(0.35);  // 1.55 s: each stripe fired its line; nothing has refilled them yet
    for (const auto& [cell, direction] : lines) {
        // A horizontal stripe at (1, 1) must have emptied (0, 1) to (4, 1), a vertical one (1, 0)
        // to (1, 4).
        for (int i = 0; i < 5; ++i) {
            const int x = direction == StripeDirection::Horizontal ? i : cell.first;
            const int y = direction == StripeDirection::Horizontal ? cell.second : i;
            EXPECT_EQ(board().GetTile(x, y), nullptr)
                << "line of the stripe at " << cell.first << "," << cell.second;
        }
    }
    // At least the five stripes. It can be more, as the bomb's column has been refilled and a line
    // may take a new red there.
    EXPECT_GE(board().gameState.collectedCandies[CandyColor::Red], 5);
    RunUntilAtRest();
}

TEST_F(Combos, AColourBombWithAWrappedCandyTurnsEveryCandyOfItsColourIntoAWrappedCandyThatGoesOffLater) {
    std::vector<std::string> rows = kRedsAndABomb;
    // Swaps the striped red at (3, 4) for a wrapped one, so that the pair makes the combo with a
    // wrapped candy. The red stripe at (3, 3) stays and has to be turned as well.
    rows[4] = "G B Y Rw *";
    LoadRows(rows);
    const std::vector<TileRef> before = Snapshot();
    Resolve({3, 4}, {4, 4});
    for (const Cell& cell : kReds) EXPECT_EQ(Code(cell.first, cell.second), "Rw");
    ExpectBackInTheirPools(before, kReds);
    // 1.45 s in total, just before the wrapped candies go off; the next step reaches 1.55 s. Pools
    // stay attached, so the cells are looked at before refills reach them.
    host().RunFor(1.45);
    for (const Cell& cell : kReds) EXPECT_EQ(Code(cell.first, cell.second), "Rw");
    // At the corner, the square around (0, 0) shrinks to four cells. The one around (2, 2) spans 1
    // to 3 both ways, and four more of its cells are sampled.
    host().RunFor(0.1);
    // The squares around (0, 0) and (2, 2) have gone off.
    for (const Cell& cell : CellSet{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 2}, {3, 2}, {2, 3}, {1, 3}})
        EXPECT_EQ(board().GetTile(cell.first, cell.second), nullptr) << cell.first << "," << cell.second;
    RunUntilAtRest();
}

// The candies that give way go back to their pools at once. The bomb's own removal 0.7 s later refills
// its column from those pools; the candy taken back must stay.
TEST_F(Combos, ACandyThatGaveWayToASpecialIsNotExplodedAgainOnceARefillTakesItBack) {
    std::vector<std::string> rows = kRedsAndABomb;
    rows[4] = "G B Y Rw *";
    // With red as the only colour, the refill of column 4 must draw on the very pool that the
    // replaced plain reds went back to. Refills are left running for that reason.
    LoadRows(rows, {{"availableColors", {"Red"}}});
    const std::vector<TileRef> before = Snapshot();
    Resolve({3, 4}, {4, 4});
    host().RunFor(0.75);
    // The identity check has to come first: it proves that the object taken back is the one that
    // gave way. Only then does its being active show that the bomb's delayed explosion passed it
    // over.
    ASSERT_EQ(board().GetTile(4, 0), before[0].get()) << "the red from (0, 0) refilled the bomb's column";
    EXPECT_TRUE(before[0]->gameObject().activeSelf());
}

}  // namespace
}  // namespace Lumora::Tests
