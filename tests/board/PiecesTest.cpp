/*
 * Checks how the different pieces behave on a loaded board: which cells an explosion reaches, what
 * withstands one, what counts towards goals and score, and which effects and looks a piece has.
 * The tests fetch pieces by column and row and call their methods directly, without going through
 * a move. Where effects or animation matter, the headless host is run on until they have played.
 * The last test leaves the board aside and compares the sprites named by the renderers with the
 * picture files in the source tree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/common/Candy.h"
#include "game/common/FxPool.h"
#include "game/common/GameConfiguration.h"
#include "game/common/StripedCandy.h"
#include "game/common/TilePool.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SpriteRenderer.h"
#include "tests/board/BoardTestSupport.h"

namespace Lumora::Tests {
namespace {

using Game::Common::Candy;
using Game::Common::GameState;
using Game::Common::StripedCandy;
using Game::Common::Tile;
using Game::Common::TileRef;

class Pieces : public BoardTest {
protected:
    // Meant for cells known to hold a piece, since it returns a reference. Where a cell may be
    // empty, use GetTile and test the pointer.
    Tile& At(int x, int y) {
        Tile* tile = board().GetTile(x, y);
        EXPECT_NE(tile, nullptr) << "no piece at " << x << ", " << y;
        return *tile;
    }

    // The cells of a reach, "-" for a null entry.
    std::vector<std::string> CellsOf(const std::vector<TileRef>& reach) {
        // Null entries keep their place in the list, so a test can see which position of the reach
        // had no piece.
        std::vector<std::string> cells;
        for (const TileRef& tile : reach) {
            // IndexOf gives a negative index for null, which becomes "-". On a board 8 wide, index
            // 43 becomes "3,5", as 43 = 5 * 8 + 3.
            const int index = board().grid().IndexOf(tile.get());
            cells.push_back(index < 0 ? "-"
                                      : std::to_string(index % board().width()) + "," +
                                            std::to_string(index / board().width()));
        }
        return cells;
    }
};

TEST_F(Pieces, AHorizontalStripedCandyReachesItsWholeRowHolesAndGapsIncluded) {
    LoadRows({
        "B G B G B G B G",
        "G B G B G B G B",
        "B G B G B G B G",
        "G B G B G B G B",
        "B G B G B G B G",
        "G . # Rh Y # O G",
    });
    // The cast relies on the code "Rh" in column 3 of the last row. It is needed for cachedTiles,
    // which is read below.
    auto& striped = static_cast<StripedCandy&>(At(3, 5));
    const auto reach = striped.Explode();
    // There is one entry per column, eight in all. The gap in column 1 and the holes in columns 2
    // and 5 all come back as null, and the striped candy itself is included.
    EXPECT_EQ(CellsOf(reach), (std::vector<std::string>{"0,5", "-", "-", "3,5", "4,5", "-", "6,5", "7,5"}));
    // Explode also leaves the same row in cachedTiles with the null entries dropped, so eight
    // entries shrink to five.
    EXPECT_EQ(CellsOf(striped.cachedTiles), (std::vector<std::string>{"0,5", "3,5", "4,5", "6,5", "7,5"}));
}

TEST_F(Pieces, AVerticalStripedCandyReachesItsColumnTopToBottom) {
    LoadRows({"G B", "Bv G", ". B"});
    EXPECT_EQ(CellsOf(At(0, 1).Explode()), (std::vector<std::string>{"0,0", "0,1", "-"}));
}

TEST_F(Pieces, AWrappedCandyReachesTheSquareAroundItRowByRow) {
    LoadRows({"Rw G B", "G B M", "B U G"});
    // The reach has nine entries even in a corner. Around (0, 0) the whole row above and the left
    // cell of the other two rows lie off the board, which gives five nulls and four cells.
    EXPECT_EQ(CellsOf(At(0, 0).Explode()),
              (std::vector<std::string>{"-", "-", "-", "-", "0,0", "1,0", "-", "0,1", "1,1"}));
    LoadRows({"R G B", "G Gw M", "B U G"});
    // The marshmallow at (2, 1) and the unbreakable block at (1, 2) are listed too: the reach says
    // what is touched, not what will be destroyed.
    EXPECT_EQ(CellsOf(At(1, 1).Explode()),
              (std::vector<std::string>{"0,0", "1,0", "2,0", "0,1", "1,1", "2,1", "0,2", "1,2", "2,2"}));
}

TEST_F(Pieces, OtherPiecesReachOnlyThemselvesOrNothing) {
    LoadRows({"R * M C U c m"});
    EXPECT_EQ(CellsOf(At(0, 0).Explode()), (std::vector<std::string>{"0,0"}));
    EXPECT_EQ(CellsOf(At(1, 0).Explode()), (std::vector<std::string>{"1,0"}));
    // Columns 2 to 6 are the blockers and collectables. Their reach is empty and does not even
    // hold the piece itself, unlike that of the candy and the colour bomb.
    for (int x = 2; x < 7; ++x) EXPECT_TRUE(At(x, 0).Explode().empty()) << x;
}

TEST_F(Pieces, OnlyUnbreakableBlocksAndCollectablesWithstandExplosions) {
    LoadRows({"R Rh Rw * M C U c m"});
    // One entry per column, in the order of the row above.
    const std::vector<bool> expected = {true, true, true, true, true, true, false, false, false};
    for (int x = 0; x < 9; ++x) EXPECT_EQ(At(x, 0).destructable, expected[static_cast<std::size_t>(x)]) << x;
}

// A striped or wrapped candy counts under its plain colour, so "Bh" adds one blue and "Yw" one
// yellow. UpdateGameState is called directly here, which is why the unbreakable block gets a count
// although explosions do not destroy it.
TEST_F(Pieces, DestroyedPiecesCountTowardsTheirGoals) {
    LoadRows({"R Bh Yw * M C U c"});
    GameState state;
    for (int x = 0; x < 8; ++x) At(x, 0).UpdateGameState(state);
    EXPECT_EQ(state.collectedCandies[Game::Common::CandyColor::Red], 1);
    EXPECT_EQ(state.collectedCandies[Game::Common::CandyColor::Blue], 1);
    EXPECT_EQ(state.collectedCandies[Game::Common::CandyColor::Yellow], 1);
    EXPECT_EQ(state.collectedSpecialBlocks[Game::Common::SpecialBlockType::Marshmallow], 1);
    EXPECT_EQ(state.collectedSpecialBlocks[Game::Common::SpecialBlockType::Chocolate], 1);
    EXPECT_EQ(state.collectedSpecialBlocks[Game::Common::SpecialBlockType::Unbreakable], 1);
    EXPECT_EQ(state.collectedCollectables[Game::Common::CollectableType::Cherry], 0)
        << "counted at the bottom";
}

TEST_F(Pieces, ExplosionEffectsAppearWhereThePiecesAre) {
    LoadRows({"G Rh B", "Y Bw Y"});
    auto& fx = *scene().fxPool;
    At(0, 0).ShowExplosionFx(fx);
    EXPECT_EQ(ActivePositions(fx.greenCandyExplosion.get()),
              (std::vector<Engine::Vec3>{At(0, 0).transform().position()}));

    auto& striped = static_cast<StripedCandy&>(At(1, 0));
    // Explode comes first because it records the row's pieces in cachedTiles. The row holds three
    // pieces, and three stripe effects are expected below.
    striped.Explode();
    striped.ShowExplosionFx(fx);
    EXPECT_EQ(ActivePositions(fx.redCandyExplosion.get()).size(), 1u);
    EXPECT_EQ(ActivePositions(fx.horizontalStripedCandyExplosion.get()).size(), 3u)
        << "one per piece of the row";

    // No time has passed since the effects above, so their copies are still out. This piece is
    // checked through the blue and wrapped pools, which nothing has used yet.
    At(1, 1).ShowExplosionFx(fx);
    EXPECT_EQ(ActivePositions(fx.blueCandyExplosion.get()).size(), 1u);
    EXPECT_EQ(ActivePositions(fx.wrappedCandyExplosion.get()).size(), 1u);

    host().RunFor(2.5);
    EXPECT_TRUE(ActivePositions(fx.wrappedCandyExplosion.get()).empty()) << "effects return to their pools";
}

TEST_F(Pieces, APieceTakenFromItsPoolLooksFresh) {
    LoadRows({"R G"});
    Tile& red = At(0, 0);
    auto* sprite = red.gameObject().GetComponent<Engine::SpriteRenderer>();
    // The colour, scale and rotation are all disturbed so that the check can tell which of them
    // going back into use resets.
    sprite->color = {0.5f, 0.25f, 1, 0.2f};
    red.transform().SetLocalScale({2, 2, 1});
    red.transform().SetLocalRotation(45);
    // Switching the object off and on again stands for a trip through the pool.
    red.gameObject().SetActive(false);
    red.gameObject().SetActive(true);
    // Only the alpha returns to 1. Red, green and blue keep the values set above, so a tint
    // survives reuse.
    EXPECT_EQ(sprite->color, (Engine::Color{0.5f, 0.25f, 1, 1}));
    EXPECT_EQ(red.transform().localScale(), Engine::Vec3::One());
    EXPECT_EQ(red.transform().localRotation(), 0);
}

// A special candy or a chocolate the board makes pops out of its cell: small at first, past its size,
// then at rest.
TEST_F(Pieces, APieceTheBoardMakesPopsOutOfItsCell) {
    using Make = Tile* (Game::Common::GameBoard::*)(int, int);
    const struct {
        const char* name;
        // A pointer to the member function lets one loop run the same check on both ways of making
        // a piece.
        Make make;
    } cases[] = {{"colour bomb", &Game::Common::GameBoard::CreateColorBomb},
                 {"chocolate", &Game::Common::GameBoard::CreateChocolate}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoadRows({"R G B"});
        // The green candy goes back to its pool first, so that it does not stay out behind the
        // piece made in its cell.
        if (Tile* old = board().GetTile(1, 0)) board().ReturnTileToPool(old);
        Tile* made = (board().*c.make)(1, 0);
        ASSERT_NE(made, nullptr);
        host().Step();
        EXPECT_LT(made->transform().localScale().x, 0.6f);
        float largest = 0;
        // The peak may fall on any of these frames, so the largest scale is kept instead of
        // checking a chosen frame. By the end of the 30 frames the scale must be exactly one
        // again.
        for (int frame = 0; frame < 30; ++frame) {
            host().Step();
            largest = std::max(largest, made->transform().localScale().x);
        }
        EXPECT_GT(largest, 1.05f) << "no overshoot";
        EXPECT_EQ(made->transform().localScale(), Engine::Vec3::One());
    }
}

// Candy::instance is shared by all candies and moves on whenever a pool creates one. Code that
// reads it gets the newest candy, not one tied to a particular board cell.
TEST_F(Pieces, TheCandyMadeLastIsTheCandyInstance) {
    LoadRows({"R G"});
    Engine::GameObject* made = scene().tilePool->yellowWrappedCandyPool->CreateInstance();
    auto* candy = made->GetComponent<Candy>();
    EXPECT_EQ(Candy::instance.get(), candy);
    scene().tilePool->colorBombCandyPool->CreateInstance();
    EXPECT_EQ(Candy::instance.get(), candy) << "a colour bomb is no candy";
    candy->SetCandyLayer();
    EXPECT_EQ(made->GetComponent<Engine::SpriteRenderer>()->sortingOrder, -1);
}

struct ScoreCase {
    const char* name;
    std::vector<std::pair<std::string, int>> overrides;  // TileScore or ElementScore entries, in order
    std::vector<int> expected;                           // R Rh Rw * M C U c
};

// The overrides are searched in order and the first one that fits the piece's category decides; a
// piece that none fits gets the default. A special candy does not fit NormalCandy: with 60 listed
// for that before 120 for SpecialCandy, "Rh" still scores 120, and with NormalCandy alone it falls
// back to 7.
TEST_F(Pieces, PiecesScoreByTheFirstOverrideOfTheirCategory) {
    LoadRows({"R Rh Rw * M C U c"});
    const std::vector<ScoreCase> cases = {
        {"no overrides", {}, {7, 7, 7, 7, 7, 7, 7, 7}},
        {"special candies before candies",
         {{"NormalCandy", 60}, {"SpecialCandy", 120}, {"SpecialBlock", 100}, {"Collectable", 500}},
         {60, 120, 120, 120, 100, 100, 100, 500}},
        {"the first of two wins", {{"NormalCandy", 60}, {"NormalCandy", 80}}, {60, 7, 7, 7, 7, 7, 7, 7}},
        {"element scores leave pieces alone", {{"Honey", 900}}, {7, 7, 7, 7, 7, 7, 7, 7}},
    };
    for (const ScoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        Game::Common::GameConfiguration config;
        // The default differs from every override score in the table, so a 7 can only mean that no
        // override applied.
        config.defaultTileScore = 7;
        for (const auto& [type, score] : c.overrides) {
            // Honey names an element, so it needs the other kind of override. The remaining names
            // must be TileScoreType values, because the parsed result is used without a check.
            if (type == "Honey") {
                config.scoreOverrides.push_back(
                    std::make_unique<Game::Common::ElementScore>(Game::Common::ElementType::Honey, score));
            } else {
                config.scoreOverrides.push_back(std::make_unique<Game::Common::TileScore>(
                    *Game::Common::ParseEnum<Game::Common::TileScoreType>(type), score));
            }
        }
        // A null entry at the end must be passed over. With no other overrides it is the only
        // entry, and the default still has to come out.
        config.scoreOverrides.push_back(nullptr);
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(Game::Common::GetTileScore(config, At(x, 0)), c.expected[static_cast<std::size_t>(x)])
                << x;
        }
    }
}

// Every piece, element, background square and effect the pools hand out draws a picture the game
// ships: a template naming a sprite file that is not there draws nothing, silently, on the board.
TEST_F(Pieces, EveryPooledCopyDrawsASpriteThatShips) {
    std::vector<std::string> missing;
    for (const Engine::SpriteRenderer* renderer :
         Engine::Engine::Get().FindObjectsOfType<Engine::SpriteRenderer>(true)) {
        if (renderer->sprite.empty()) continue;
        // The sprite name has no extension, so a picture in either of the two formats below is
        // enough.
        const std::string file = std::string(LUMORA_SOURCE_DIR) + "/resources/sprites/" + renderer->sprite;
        if (!std::filesystem::exists(file + ".svg") && !std::filesystem::exists(file + ".png"))
            missing.push_back(renderer->gameObject().name + ": " + renderer->sprite);
    }
    // Many copies of one template give the same line. Sorting puts these side by side, which
    // std::unique needs because it removes only neighbouring duplicates.
    std::sort(missing.begin(), missing.end());
    missing.erase(std::unique(missing.begin(), missing.end()), missing.end());
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

}  // namespace
}  // namespace Lumora::Tests
