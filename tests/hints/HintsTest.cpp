/*
 * Exercises the board's hint: which pieces it lights up, when it appears, and what happens when
 * there is nothing to show. HighlightRandomMatch first looks for a usable swap among those found,
 * then for a colour bomb beside a candy, and failing both regenerates the plain candies while a
 * popup is open. Tests load a board from rows of text, call it directly or through its timer, and
 * read back the suggested pieces as (x, y) cells. Checks over time advance the host's clock to
 * just before and just after a change is due.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/BaseScene.h"
#include "game/common/GameBoard.h"
#include "game/common/TilePool.h"
#include "game/popups/RegenLevelPopup.h"
#include "game/scenes/GameScene.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/Canvas.h"
#include "tests/board/BoardTestSupport.h"

namespace Lumora::Tests {
namespace {

using Game::Common::GameBoard;
using Game::Common::PieceKind;
using Game::Common::Tile;
using Game::Common::TileRef;
using Game::Popups::RegenLevelPopup;
using Cell = std::pair<int, int>;
using Cells = std::vector<Cell>;

// A board with no swap to show and no colour bomb beside a candy, holding one of every piece that
// must outlive a regeneration.
const std::vector<std::string> kStuckRows = {
    "R G B R G",
    "G Bh R c B",
    "B R M B M",
    "R Gw B U *",
};

class Hints : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        // A board without a move opens this popup, so it is registered with the engine before a
        // test asks for a hint.
        Game::Popups::RegisterRegenLevelPopup(host().engine());
    }

    // Cells are numbered row by row, so on a board 4 wide index 7 is (3, 1). The tile must be on
    // the board: one that is not has a negative index, which gives no real cell.
    Cell CellOf(const Tile* tile) {
        const int index = board().grid().IndexOf(tile);
        return {index % board().width(), index / board().width()};
    }

    // Keeps the order in which the board lists the pieces, which the expected lists below depend
    // on.
    Cells SuggestedCells() {
        Cells cells;
        for (const TileRef& tile : board().suggestedMatch) cells.push_back(CellOf(tile.get()));
        return cells;
    }

    // Keeps only the found swap between the two cells, so the hint cannot pick another.
    void KeepOnlySwap(Cell a, Cell b) {
        // The order of the two cells counts: a swap stored with its tiles the other way round does
        // not match.
        std::vector<GameBoard::Swap> kept;
        for (const GameBoard::Swap& swap : board().possibleSwaps) {
            if (CellOf(swap.tileA.get()) == a && CellOf(swap.tileB.get()) == b) kept.push_back(swap);
        }
        // This ends the helper, not the test that called it, and leaves the board's list of swaps
        // as it was.
        ASSERT_EQ(kept.size(), 1u) << "no swap between the cells";
        board().possibleSwaps = kept;
    }

    // A piece without an animator counts as showing no hint.
    static bool ShowsHint(const Tile* tile) {
        const auto* animator = tile->gameObject().GetComponent<Engine::Animator>();
        return animator && animator->IsInState("SuggestedMatch");
    }

    // The level scene the board opens its popups through, with a canvas to show them on.
    Core::BaseScene& PopupScene() {
        Engine::GameObject& canvas = Engine::CreateGameObject("Canvas");
        canvas.AddComponent<Engine::Canvas>();
        scene().gameScene->canvas = &canvas;
        return *scene().gameScene;
    }

    // Gives null when no such popup is open, so it serves to test both for opening and for
    // closing.
    RegenLevelPopup* OpenRegenPopup(Core::BaseScene& scene) {
        for (Engine::GameObject* popup : scene.OpenPopups()) {
            if (auto* regen = popup->GetComponent<RegenLevelPopup>()) return regen;
        }
        return nullptr;
    }

    // Returns a copy of the list, so it still tells which piece stood in which cell after the
    // board has changed.
    std::vector<TileRef> Snapshot() { return board().tiles(); }
};

TEST_F(Hints, ASwapHintShowsTheWholeLineTheSwapCompletesAndOnlyInTheDirectionFoundFirst) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        Cell a, b;
        Cells hint;
    };
    // In the L case, moving the red from (0, 3) to (0, 2) completes both the left column's upper
    // three and row 2, and the row alone is hinted. In the column case the red goes from (0, 2) to
    // (1, 2), and the walk up comes before the walk down. The moved red is listed at the cell it
    // still stands in.
    const std::vector<Case> cases = {
        // The red at (2, 1) goes up; it is listed first, then the walk left and the walk right.
        {"a line of four shows all four",
         {"R R P R", "G B R G"},
         {2, 0},
         {2, 1},
         {{2, 1}, {1, 0}, {0, 0}, {3, 0}}},
        {"an L shows only its row",
         {"R G Y", "R Y G", "B R R", "R G Y"},
         {0, 2},
         {0, 3},
         {{0, 3}, {1, 2}, {2, 2}}},
        {"a column line", {"G R", "B R", "R B", "Y R"}, {0, 2}, {1, 2}, {{0, 2}, {1, 1}, {1, 0}, {1, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadRows(c.rows);
        const std::vector<TileRef> before = Snapshot();
        KeepOnlySwap(c.a, c.b);
        board().HighlightRandomMatch();
        EXPECT_EQ(SuggestedCells(), c.hint);
        for (const TileRef& tile : board().suggestedMatch) EXPECT_TRUE(ShowsHint(tile.get()));
        EXPECT_EQ(Snapshot(), before) << "the trial exchange is undone";
        // The rows are also compared as text, so a piece that kept its cell but changed its kind
        // would be noticed.
        EXPECT_EQ(Rows(), c.rows);
    }
}

TEST_F(Hints, SwapsOfIcedPiecesOrBlockersAreNeverShownAndTheColourBombStandsIn) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        Cells hint;
    };
    // On the second board, exchanging the marshmallow at (2, 0) with the red at (3, 0) would line
    // up three reds, but marshmallows do not move. The hint becomes the bomb at (1, 2) with the
    // blue on its left.
    const std::vector<Case> cases = {
        {"every swap moves the iced blue",
         {"B G B R G", "G B/I R G B", "B R G B R", "R G B R *"},
         {{4, 3}, {3, 3}}},
        {"the only swap moves a marshmallow", {"R R M R", "G B G B", "B * R G"}, {{1, 2}, {0, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadRows(c.rows);
        // There must be swaps to refuse; with none found the bomb would be chosen anyway and the
        // case would prove nothing.
        ASSERT_FALSE(board().possibleSwaps.empty());
        board().HighlightRandomMatch();
        EXPECT_EQ(SuggestedCells(), c.hint);
    }
}

TEST_F(Hints, TheColourBombFallbackTakesTheFirstBombOffAnyElementAndItsFirstCandyNeighbour) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        Cells hint;
    };
    // The bomb comes first in the expected cells, then its partner. In the case on columns, bombs
    // stand at (2, 0) and (0, 2), both with a candy on their right: a search by rows would find
    // the first, a search by columns finds the second. In the last case the bomb at (0, 0) has
    // only marshmallows beside it, so the one at (3, 0) is taken with the green on its left.
    const std::vector<Case> cases = {
        {"left first", {"M Y M", "G * R", "M B M"}, {{1, 1}, {0, 1}}},
        {"then right", {"M Y M", "M * R", "M B M"}, {{1, 1}, {2, 1}}},
        {"then above", {"M Y M", "c * M", "M B M"}, {{1, 1}, {1, 0}}},
        {"then below; a wrapped candy is a candy", {"M . M", "# * U", "M Bw M"}, {{1, 1}, {1, 2}}},
        {"an iced candy cannot be swapped into", {"M M M", "G/I * R", "M M M"}, {{1, 1}, {2, 1}}},
        {"columns from the left before rows", {"M M * R", "M M M M", "* G M M"}, {{0, 2}, {1, 2}}},
        {"a bomb on honey is passed over", {"*/H R M *", "M M M G"}, {{3, 0}, {3, 1}}},
        {"a bomb on ice is passed over", {"*/I R M *", "M M M G"}, {{3, 0}, {3, 1}}},
        {"a bomb on weak syrup is passed over", {"*/s R M *", "M M M G"}, {{3, 0}, {3, 1}}},
        {"a bomb on strong syrup is passed over", {"*/S R M *", "M M M G"}, {{3, 0}, {3, 1}}},
        {"a bomb without a candy beside it gives way to the next", {"* M G *", "M M M M"}, {{3, 0}, {2, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadRows(c.rows);
        // With no swap on the board, the bomb search is the only source of a hint.
        ASSERT_TRUE(board().possibleSwaps.empty());
        board().HighlightRandomMatch();
        EXPECT_EQ(SuggestedCells(), c.hint);
        for (const TileRef& tile : board().suggestedMatch) EXPECT_TRUE(ShowsHint(tile.get()));
    }
}

TEST_F(Hints, TheHintShowsAfterFiveQuietSecondsAndClearingItResetsItsPieces) {
    LoadRows({"R R P R", "G B R G"});
    board().RestartSuggestedMatchRoutine();
    // The two runs stop at 4.9 and 5.1 seconds, either side of the moment the hint is due.
    host().RunFor(4.9);
    EXPECT_TRUE(board().suggestedMatch.empty());
    host().RunFor(0.2);
    ASSERT_FALSE(board().suggestedMatch.empty());
    // Clearing empties the board's list, so the pieces are copied first to look at their animators
    // afterwards.
    const std::vector<TileRef> shown = board().suggestedMatch;

    board().ClearSuggestedMatch();
    EXPECT_TRUE(board().suggestedMatch.empty());
    for (const TileRef& tile : shown) EXPECT_FALSE(ShowsHint(tile.get()));
    // Twice the quiet period passes without a new hint, since clearing does not restart the timer.
    host().RunFor(10);
    EXPECT_TRUE(board().suggestedMatch.empty()) << "one hint per quiet period";
}

TEST_F(Hints, NoHintDuringTheEndOfLevelAward) {
    LoadRows(kStuckRows);
    Core::BaseScene& popups = PopupScene();
    const std::vector<TileRef> before = Snapshot();
    // On these same rows a call without this flag starts a regeneration. The three seconds run
    // past the two after which the candies would be replaced.
    board().currentlyAwarding = true;
    board().HighlightRandomMatch();
    host().RunFor(3);
    EXPECT_TRUE(board().suggestedMatch.empty());
    EXPECT_EQ(OpenRegenPopup(popups), nullptr);
    EXPECT_EQ(Snapshot(), before);
}

// A gift may put a special candy where a found swap's candy stood; the hint must not exchange the
// candy that left back onto the board.
TEST_F(Hints, ASwapWhosePieceLeftItsCellIsPassedOver) {
    LoadRows({"R R P R", "G B G B", "B * R G"});
    // The swap kept is the marshmallow at (2, 0) with the red at (3, 0); that red is then taken
    // off its cell.
    KeepOnlySwap({2, 0}, {3, 0});
    Tile* gone = board().GetTile(3, 0);
    board().SetTile(nullptr, 3, 0);
    gone->gameObject().SetActive(false);

    board().HighlightRandomMatch();
    EXPECT_EQ(board().GetTile(3, 0), nullptr);
    // With its one swap unusable the hint falls back to the bomb at (1, 2) and the blue on its
    // left.
    EXPECT_EQ(SuggestedCells(), (Cells{{1, 2}, {0, 2}}));
}

TEST_F(Hints, RegenerationReplacesEveryPlainCandyAndKeepsEveryOtherPiece) {
    // The level still owes five cherries at a chance of 100, so a regeneration that filled cells
    // like an ordinary refill could put collectables where this test demands plain candies.
    const nlohmann::json owesCollectables = {
        {"goals",
         {{{"$type", "Lumora.Game.Common.CollectCollectableGoal"},
           {"collectableType", "Cherry"},
           {"amount", 5}}}},
        {"collectableChance", 100},
        {"availableColors", {"Red", "Green", "Blue"}},
    };
    LoadRows(kStuckRows, owesCollectables);
    ASSERT_FALSE(board().eligibleCollectables.empty());
    ASSERT_TRUE(board().possibleSwaps.empty());
    Core::BaseScene& popups = PopupScene();
    const std::vector<TileRef> before = Snapshot();
    // Kept to tell a newly started hint timer from the one that was there before.
    const Engine::RoutineHandle hintBefore = board().suggestedMatchRoutine;

    board().HighlightRandomMatch();
    host().RunFor(1.9);
    EXPECT_EQ(Snapshot(), before) << "nothing changes before two seconds";
    host().RunFor(0.2);

    const std::vector<TileRef> after = Snapshot();
    for (int y = 0; y < board().height(); ++y) {
        for (int x = 0; x < board().width(); ++x) {
            SCOPED_TRACE(testing::Message() << "cell " << x << "," << y);
            const auto index = static_cast<std::size_t>(board().grid().CellIndex(x, y));
            const Tile* old = before[index].get();
            const Tile* now = after[index].get();
            ASSERT_NE(now, nullptr);
            if (!GameBoard::IsNormalCandy(old)) {
                // Compared by pointer: the very same object must stay in its cell, not another of
                // the same kind.
                EXPECT_EQ(now, old);
                continue;
            }
            // The object must differ, while its colour may by chance be the same as before.
            EXPECT_NE(now, old);
            EXPECT_TRUE(GameBoard::IsNormalCandy(now));
            EXPECT_EQ(now->x, x);
            EXPECT_EQ(now->y, y);
            // The left and upper pairs never make a line with it.
            const auto color = now->candyColor();
            const auto same = [&](int cx, int cy) {
                // Near the left and top edges this is asked for cells with negative coordinates; a
                // null answer counts as no match.
                const Tile* t = board().GetTile(cx, cy);
                return t && t->candyColor() == color;
            };
            EXPECT_FALSE(same(x - 1, y) && same(x - 2, y));
            EXPECT_FALSE(same(x, y - 1) && same(x, y - 2));
        }
    }
    for (const TileRef& old : before) {
        // A pooled candy may be used again in another cell, so just those no longer on the board
        // have to be inactive.
        if (GameBoard::IsNormalCandy(old.get()) && board().grid().IndexOf(old.get()) < 0) {
            EXPECT_FALSE(old->gameObject().activeSelf()) << "a replaced candy is back in its pool";
        }
    }
    // The stored list must have been rebuilt for the new pieces: its length has to equal that of a
    // fresh search.
    EXPECT_EQ(board().possibleSwaps.size(), board().DetectPossibleSwaps().size());
    host().RunFor(0.3);  // the board has grown back
    for (std::size_t index = 0; index < after.size(); ++index) {
        Engine::Vec3 position = after[index]->transform().position();
        // Once the growing is over, the pieces must stand at their cells' positions again, with
        // nothing left over from the scaling.
        EXPECT_NEAR(position.x, board().tilePositions[index].x, 1e-4);
        EXPECT_NEAR(position.y, board().tilePositions[index].y, 1e-4);
    }
    // The hint timer must be running again, under a new handle, so the regenerated board gets its
    // own hint.
    EXPECT_TRUE(board().suggestedMatchRoutine);
    EXPECT_NE(board().suggestedMatchRoutine, hintBefore);
    EXPECT_NE(OpenRegenPopup(popups), nullptr);
}

TEST_F(Hints, TheRegenerationPopupCountsItsDotsAndClosesAfterThreeSecondsWhileTheBoardShrinksAndGrows) {
    LoadRows(kStuckRows);
    Core::BaseScene& popups = PopupScene();
    // The board's shrinking and growing is read from the scale of the tile pool's object.
    Engine::GameObject& pieces = scene().tilePool->gameObject();
    board().HighlightRandomMatch();
    host().Step();
    RegenLevelPopup* popup = OpenRegenPopup(popups);
    ASSERT_NE(popup, nullptr);
    // The popup exists after the first step; its label is read after one more.
    host().Step();
    EXPECT_EQ(popup->text->text, "Regenerating level.");
    // A dot is added every 0.4 seconds, and after the third the count starts again at one, here at
    // about 1.2 seconds.
    host().RunFor(0.4);
    EXPECT_EQ(popup->text->text, "Regenerating level..");
    host().RunFor(0.4);
    EXPECT_EQ(popup->text->text, "Regenerating level...");
    host().RunFor(0.4);
    EXPECT_EQ(popup->text->text, "Regenerating level.");

    host().RunFor(0.25);  // 1.45 s: shrunk since 1.3 s, growing from 1.5 s
    EXPECT_NEAR(pieces.transform().localScale().x, 0.1f, 1e-3);
    EXPECT_FALSE(popup->isClosing());
    host().RunFor(1.6);  // 3.05 s
    EXPECT_TRUE(popup->isClosing());
    EXPECT_NEAR(pieces.transform().localScale().x, 1.0f, 1e-3);
    host().RunFor(1);
    // Looked up anew through the scene, because the pointer from before must not be used once the
    // popup has closed.
    EXPECT_EQ(OpenRegenPopup(popups), nullptr);
}

}  // namespace
}  // namespace Lumora::Tests
