/*
 * Checks how a level file becomes a playable board: cells and pieces, elements, background
 * squares, camera, owed collectables, display texts, the countdown and the tutorial lock. Most
 * tests write a level in the short cell notation, load it through BoardTest and read the result
 * back with Rows or from the object pools. Settings that the load itself uses, such as the
 * configuration, the board's centre, the screen size or the random seed, have to be in place
 * before the level is loaded. Time passes only when a test runs the host.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/common/Collectable.h"
#include "game/common/GameEnums.h"
#include "game/common/TilePool.h"
#include "game/scenes/GameScene.h"
#include "game/ui/BoosterBar.h"
#include "game/ui/GameUi.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Input.h"
#include "platform/engine/Random.h"
#include "platform/engine/SpriteRenderer.h"
#include "tests/board/BoardTestSupport.h"

namespace Lumora::Tests {
namespace {

using Game::Common::CandyColor;
using Game::Common::CollectableType;
using Game::Common::ElementType;
using Game::Common::LimitType;
using Game::Common::Tile;
using nlohmann::json;

class BoardSetUp : public BoardTest {
protected:
    const Game::UI::GameUi::Shown& shown() { return scene().gameUi->shown(); }

    // Looks for an active copy of the pool at exactly this cell centre; a null pool has no
    // positions and gives false.
    bool HasSquareAt(const Core::ObjectPool* pool, Engine::Vec3 position) {
        const auto out = ActivePositions(pool);
        return std::ranges::find(out, position) != out.end();
    }

    // The colours CreateTile gives the cell over many draws.
    std::set<CandyColor> ColoursCreatedAt(int x, int y) {
        std::set<CandyColor> colours;
        // Sixty draws make it practically certain that each possible colour turns up: with two
        // equally likely colours, one would be missed about twice in 2^60 tries.
        for (int i = 0; i < 60; ++i) {
            if (const Tile* tile = board().CreateTile(x, y, false)) colours.insert(*tile->candyColor());
        }
        return colours;
    }

    // Writes a configuration with the given fields over the shipped one's defaults.
    void UseConfig(const json& fields) { board().configFile = WriteLevel(fields.dump()); }
};

// One level file and a part of the message expected in loadError when it is refused.
struct FileCase {
    const char* name;
    json level;
    // Empty: the level sets up.
    std::string error;
};

// Each case starts from a freshly loaded 2 x 2 board, so a refused file can be shown to have left
// those four pieces alone.
TEST_F(BoardSetUp, LevelFilesThatCannotBeLaidOutAreRefusedAndTheBoardStaysAsItWas) {
    json shortTiles = LevelJson({"R G B", "G B R", "B R G"});
    // Removes the ninth entry, which leaves 8 for a board of 3 x 3.
    shortTiles["tiles"].erase(8);
    json extraTiles = LevelJson({"R G B", "G B R", "B R G"});
    extraTiles["tiles"].push_back(extraTiles["tiles"][0]);
    json noWidth = LevelJson({"R G B"}, {{"width", 0}});
    json badCell = LevelJson({"R G B"});
    // The misspelling is deliberate: it names no candy type, and the error has to point at entry
    // 1.
    badCell["tiles"][1]["type"] = "Purpel";
    json integerEnums = LevelJson({"R G B"}, {{"limitType", 1}});
    integerEnums["tiles"][0] = {{"$type", "Lumora.Game.Common.SpecialCandyTile"}, {"type", 18}};
    integerEnums["tiles"][1] = {{"$type", "Lumora.Game.Common.SpecialCandyTile"}, {"type", 11}};
    integerEnums["tiles"][2] = {{"$type", "Lumora.Game.Common.SpecialCandyTile"}, {"type", 12}};

    const std::vector<FileCase> cases = {
        {"tiles shorter than width x height", shortTiles, "tiles has 8 entries but width x height is 9"},
        {"a board without columns", noWidth, "width and height must be at least 1"},
        {"a cell naming no candy type", badCell, "tiles[1].type"},
        {"entries beyond width x height are ignored", extraTiles, ""},
        {"enumerations given as integers", integerEnums, ""},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoadRows({"Y O", "O Y"});
        board().levelFile = WriteLevel(c.level.dump());
        const bool loaded = board().ResetLevelData();
        if (c.error.empty()) {
            EXPECT_TRUE(loaded) << board().loadError;
            continue;
        }
        EXPECT_FALSE(loaded);
        EXPECT_NE(board().loadError.find(c.error), std::string::npos) << board().loadError;
        EXPECT_NE(board().loadError.find(board().levelFile), std::string::npos) << "names the file";
        EXPECT_EQ(Rows(), (std::vector<std::string>{"Y O", "O Y"}));
    }
    // Reads the board left by the last case, so the integer case must stay at the end of the list.
    // Its types 18, 11 and 12 come back as a colour bomb, a vertically striped yellow and a
    // wrapped blue candy, and limitType 1 as Time.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"* Yv Bw"}));
    EXPECT_EQ(board().level.limitType, LimitType::Time);
}

TEST_F(BoardSetUp, CellsWithoutPiecesWaitForRefillAndHolesAreNotPartOfTheBoard) {
    json level = LevelJson({". . .", ". # ."});
    // A null entry must give the same empty cell as the empty object that LevelJson writes for a
    // dot.
    level["tiles"][2] = nullptr;
    Load(level);
    EXPECT_EQ(Rows(), (std::vector<std::string>{". . .", ". # ."}));
    EXPECT_TRUE(board().possibleSwaps.empty());
    const auto* pools = scene().tilePool;
    const auto squares = ActivePositions(pools->darkBgTilePool.get()).size() +
                         ActivePositions(pools->lightBgTilePool.get()).size();
    EXPECT_EQ(squares, 5u) << "every cell but the hole has a background square";
    // Cells are numbered row by row from the top left, so the hole at column 1 of row 1 is 1 * 3 +
    // 1 = 4.
    EXPECT_FALSE(HasSquareAt(pools->lightBgTilePool.get(), board().tilePositions[4]));
    EXPECT_FALSE(HasSquareAt(pools->darkBgTilePool.get(), board().tilePositions[4]));
}

TEST_F(BoardSetUp, BackgroundIsACheckerboardWithADarkTopLeftCell) {
    LoadRows(std::vector<std::string>(9, "? ? ? ? ? ? ? ? ?"));
    const auto* pools = scene().tilePool;
    const auto& centre = board().tilePositions;
    EXPECT_TRUE(HasSquareAt(pools->darkBgTilePool.get(), centre[0]));
    EXPECT_TRUE(HasSquareAt(pools->lightBgTilePool.get(), centre[1]));
    // Index 9 is the first cell of the second row, where the colours swap: light comes first, then
    // dark at index 10.
    EXPECT_TRUE(HasSquareAt(pools->lightBgTilePool.get(), centre[9]));
    EXPECT_TRUE(HasSquareAt(pools->darkBgTilePool.get(), centre[10]));
    // With 81 cells and a dark corner, dark gets the odd one: 41 against 40.
    EXPECT_EQ(ActivePositions(pools->darkBgTilePool.get()).size(), 41u);
    EXPECT_EQ(ActivePositions(pools->lightBgTilePool.get()).size(), 40u);
}

TEST_F(BoardSetUp, CellsAreCentredOnTheOriginAndTheBoardCentre) {
    board().boardCenter->transform().SetPosition({0, 1.5f, 0});
    LoadRows({"R G B", "G B R"});
    // With cells one unit wide, three columns have their centres at x = -1, 0 and 1. Two rows
    // around the board centre at y = 1.5 lie at 2 and 1, the top row first.
    EXPECT_EQ(board().tileW, 1.0f);
    EXPECT_EQ(board().tilePositions.front(), Engine::Vec3(-1, 2, 0));
    EXPECT_EQ(board().tilePositions.back(), Engine::Vec3(1, 1, 0));
    EXPECT_EQ(board().GetTile(2, 1)->transform().position(), Engine::Vec3(1, 1, 0));
}

TEST_F(BoardSetUp, ElementsGoIntoTheirListsAndDrawAroundThePiece) {
    LoadRows({"R/H G/I B/s Y/S O"});
    // The list is a reference to the board's own vector, so the checks see the live contents and
    // not a copy.
    struct Expected {
        const std::vector<Engine::Ref<Engine::GameObject>>& list;
        int cell;
        int sortingOrder;
    };
    for (const Expected& e : {Expected{board().honeys, 0, -1}, Expected{board().ices, 1, 1},
                              Expected{board().syrups1, 2, -1}, Expected{board().syrups2, 3, -1}}) {
        // Every list has a slot for each cell, and only the cell whose code names that element may
        // hold an object.
        for (int cell = 0; cell < 5; ++cell) {
            SCOPED_TRACE(cell);
            EXPECT_EQ(static_cast<bool>(e.list[static_cast<std::size_t>(cell)]), cell == e.cell);
        }
        const auto& object = e.list[static_cast<std::size_t>(e.cell)];
        ASSERT_TRUE(object);
        EXPECT_EQ(object->GetComponent<Engine::SpriteRenderer>()->sortingOrder, e.sortingOrder);
        EXPECT_EQ(object->transform().position(), board().tilePositions[static_cast<std::size_t>(e.cell)]);
    }
    EXPECT_EQ(Rows(), (std::vector<std::string>{"R/H G/I B/s Y/S O"}));
}

TEST_F(BoardSetUp, CollectablesOnTheBoardAreNotOwedAgain) {
    const json goals = json::array({
        {{"$type", "Lumora.Game.Common.CollectCollectableGoal"},
         {"collectableType", "Cherry"},
         {"amount", 3}},
        {{"$type", "Lumora.Game.Common.CollectCollectableGoal"},
         {"collectableType", "Watermelon"},
         {"amount", 1}},
    });
    // One of the three wanted cherries and the only wanted watermelon already lie on the board, so
    // 3 - 1 = 2 cherries and 1 - 1 = 0 watermelons are still owed.
    LoadRows({"c R G", "m B R"}, {{"goals", goals}});
    EXPECT_EQ(board().eligibleCollectables,
              (std::vector<CollectableType>{CollectableType::Cherry, CollectableType::Cherry}));
}

TEST_F(BoardSetUp, CameraFitsTheOuterColumnsToTheScreenWidth) {
    UseConfig({{"defaultZoomLevel", 1.0}});
    Engine::Screen::SetSize(1080, 1920);
    LoadRows({"? ? ? ? ? ? ? ?"});
    // The centres of eight columns span 7 units. That width times the screen's height over its
    // width gives the view's height, and the orthographic size is half of it: 7 * 1920 / 1080 / 2
    // = 6.22.
    EXPECT_NEAR(scene().camera->orthographicSize, 7.0f * 1920.0f / 1080.0f * 0.5f, 1e-4);
    EXPECT_NEAR(scene().camera->orthographicSize, 6.22f, 0.005);
}

// A board, the colours it may use, and the full set of colours that may be drawn for the cell at
// column x and row y.
struct ExclusionCase {
    const char* name;
    std::vector<std::string> rows;
    int x;
    int y;
    std::vector<std::string> colours;
    std::set<CandyColor> expected;
};

// Two equal colours directly to the left, or directly above, take one entry of that colour off the
// list before the draw. In the first case the cell at 2, 2 has R R on its left and B B above it,
// so of Red, Blue and Green only Green is left. Where Red is listed twice, one entry survives and
// Red can still come.
TEST_F(BoardSetUp, NewCandiesAvoidCompletingThreeWithTheirLeftAndUpperNeighbours) {
    const std::vector<ExclusionCase> cases = {
        {"left red pair and upper blue pair",
         {". . B", ". . B", "R R ."},
         2,
         2,
         {"Red", "Blue", "Green"},
         {CandyColor::Green}},
        {"an upper pair alone", {"G", "G", "."}, 0, 2, {"Green", "Blue"}, {CandyColor::Blue}},
        {"a striped candy counts with its colour", {"R Rv ."}, 2, 0, {"Red", "Green"}, {CandyColor::Green}},
        {"a colour bomb breaks the pair",
         {"R * ."},
         2,
         0,
         {"Red", "Green"},
         {CandyColor::Red, CandyColor::Green}},
        {"a colour outside the list removes nothing",
         {"Y Y ."},
         2,
         0,
         {"Red", "Green"},
         {CandyColor::Red, CandyColor::Green}},
        {"a listed colour is removed once",
         {"R R ."},
         2,
         0,
         {"Red", "Red", "Green"},
         {CandyColor::Red, CandyColor::Green}},
        {"right and lower neighbours are not looked at",
         {". R R", "R . .", "R . ."},
         0,
         0,
         {"Red", "Green"},
         {CandyColor::Red, CandyColor::Green}},
    };
    for (const ExclusionCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoadRows(c.rows, {{"availableColors", c.colours}});
        // Comparing whole sets checks both directions: no excluded colour is drawn, and no allowed
        // one is missing.
        EXPECT_EQ(ColoursCreatedAt(c.x, c.y), c.expected);
    }
}

// The left and upper pairs can exclude two colours at most, so three colours always leave one to
// draw. So few colours on 81 cells would soon make lines if nothing were excluded.
TEST_F(BoardSetUp, RandomCandiesAtSetUpMakeNoLineWithCellsFilledBeforeThem) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        Engine::Random::InitState(seed);
        LoadRows(std::vector<std::string>(9, "? ? ? ? ? ? ? ? ?"),
                 {{"availableColors", {"Red", "Green", "Blue"}}});
        EXPECT_TRUE(board().DetectPassMatches().empty()) << "seed " << seed;
    }
}

TEST_F(BoardSetUp, RefillsBringOwedCollectablesByChance) {
    LoadRows({"? ? ?"}, {{"collectableChance", 0}});
    // The list is long enough not to run out in this loop, so only chance decides how many
    // collectables come.
    board().eligibleCollectables.assign(1000, CollectableType::Watermelon);
    int collectables = 0;
    for (int i = 0; i < 3000; ++i) {
        if (board().CreateTile(1, 0, true)->kind() == Game::Common::PieceKind::Collectable) ++collectables;
    }
    // A chance of 0 still lets a roll of 0 through: about one in a hundred.
    EXPECT_GT(collectables, 10);
    // One in a hundred of 3000 draws is about 30, and the bounds leave wide room on both sides for
    // random spread.
    EXPECT_LT(collectables, 60);
    EXPECT_EQ(board().eligibleCollectables.size(), 1000u - static_cast<std::size_t>(collectables));

    // Replaces what is left of the long list, so exactly one collectable is owed from here on.
    board().eligibleCollectables = {CollectableType::Cherry};
    board().level.collectableChance = 100;
    EXPECT_EQ(board().CreateTile(0, 0, false)->kind(), Game::Common::PieceKind::Candy)
        << "set-up draws no collectable";
    const auto* cherry = dynamic_cast<const Game::Common::Collectable*>(board().CreateTile(0, 0, true));
    ASSERT_NE(cherry, nullptr);
    EXPECT_EQ(cherry->type, CollectableType::Cherry);
    // Creating the piece takes it off the list, which is why the next refill gives a candy even at
    // a chance of 100.
    EXPECT_TRUE(board().eligibleCollectables.empty());
    EXPECT_EQ(board().CreateTile(0, 0, true)->kind(), Game::Common::PieceKind::Candy)
        << "nothing is owed any more";
}

TEST_F(BoardSetUp, TheDisplayShowsTheLevelAndBoostersAreOffered) {
    LoadRows({"R G B"}, {{"limit", 30}, {"score1", 10}, {"score2", 20}, {"score3", 30}});
    EXPECT_EQ(shown().limitTitle, "Moves");
    EXPECT_EQ(shown().limitText, "30");
    // The goal and the offered boosters checked here are the defaults that LevelJson writes; only
    // the limit and the star scores are overridden.
    EXPECT_EQ(shown().goals, (std::vector<std::string>{"Reach 1000 points"}));
    EXPECT_TRUE(shown().goalImagesScaled);
    EXPECT_EQ(shown().starScores, (std::array<int, 3>{10, 20, 30}));
    EXPECT_EQ(board().currentLimit, 30);
    const auto& offered = scene().boosterBar->offered();
    EXPECT_TRUE(offered.at(Game::Common::BoosterType::Bomb));
    EXPECT_FALSE(offered.at(Game::Common::BoosterType::Switch));

    board().UpdateScore(120);
    board().UpdateScore(60);
    // Each call adds to the score rather than setting it: 120 + 60 = 180.
    EXPECT_EQ(board().gameState.score, 180);
    EXPECT_EQ(shown().score, 180);
    EXPECT_EQ(shown().progressBarScore, 180);
}

TEST_F(BoardSetUp, ATimeLevelCountsDownOncePerSecondAndAsksForTheEndCheckAtZero) {
    LoadRows({"R G B"}, {{"limitType", "Time"}, {"limit", 90}});
    board().currentLimit = 95;
    board().UpdateLimitText();
    EXPECT_EQ(shown().limitText, "01:35");
    board().currentLimit = 90;

    board().StartGame();
    EXPECT_EQ(shown().limitText, "01:29") << "the first second goes at once";
    // The extra half second keeps the reads between two ticks: ten more ticks take 89 to 79. After
    // 89.5 seconds the display is at zero, and the end check comes only with the next tick, at
    // about 90.
    host().RunFor(10.5);
    EXPECT_EQ(shown().limitText, "01:19");
    host().RunFor(79.0);
    EXPECT_EQ(shown().limitText, "00:00");
    EXPECT_EQ(scene().gameScene->endChecks(), 0);
    host().RunFor(1.0);
    EXPECT_EQ(scene().gameScene->endChecks(), 1);
    host().RunFor(5.0);
    EXPECT_EQ(scene().gameScene->endChecks(), 1) << "the countdown has stopped";
}

TEST_F(BoardSetUp, EndGameStopsTheCountdownAndContinueGrantsTheExtraTime) {
    UseConfig({{"numExtraTime", 15}, {"numExtraMoves", 5}});
    LoadRows({"R G B"}, {{"limitType", "Time"}, {"limit", 60}});
    board().StartGame();
    board().EndGame();
    host().RunFor(3.0);
    EXPECT_EQ(shown().limitText, "00:59");
    board().Continue();
    // Starting took one second, leaving 59. Continue replaces that rest with the 15 extra seconds,
    // and the restarted countdown takes one at once: 15 - 1 = 14. Adding to the rest would have
    // given 73.
    EXPECT_EQ(board().currentLimit, 14);
    EXPECT_EQ(shown().limitText, "00:14");

    board().EndGame();
    LoadRows({"R G B"});
    board().currentLimit = 0;
    // In a level of moves nothing is counted down, so all five extra moves are shown.
    board().Continue();
    EXPECT_EQ(shown().limitText, "5");
}

TEST_F(BoardSetUp, AResetReturnsEveryPieceBeforeLayingTheLevelOutAgain) {
    const std::vector<std::string> rows = {"R G B Y/I", "Rh * M c", "# . C U"};
    LoadRows(rows);
    std::size_t copies = 0;
    // Counted after the first load; the resets below must manage with these copies by reusing
    // them.
    scene().tilePool->ForEachPool([&](const Core::ObjectPool& pool) { copies += pool.poolList.size(); });
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(board().ResetLevelData());
    std::size_t out = 0;
    std::size_t copiesAfter = 0;
    scene().tilePool->ForEachPool([&](const Core::ObjectPool& pool) {
        out += ActivePositions(&pool).size();
        copiesAfter += pool.poolList.size();
    });
    EXPECT_EQ(Rows(), rows);
    // The board has 12 cells. The hole and the empty cell hold no piece, which leaves 10, and all
    // but the hole have a square, which makes 11.
    EXPECT_EQ(out, 10u + 1u + 11u) << "pieces, the ice and the background squares";
    EXPECT_EQ(copiesAfter, copies) << "the pools did not grow";
}

TEST_F(BoardSetUp, ADueTutorialLocksThePooledCandiesASecondAfterTheSceneStarts) {
    // Level 2's tutorial is due while the progress is 1.
    Game::Common::GameEnums::ShowHelp.Set(1);
    board().levelNumber = 2;
    // The checks at 0.9 and 1.1 seconds enclose the one-second delay.
    host().RunFor(0.9);
    EXPECT_TRUE(board().AllcandiesAry.empty());
    host().RunFor(0.2);
    // Deleted before the first fatal check, so a failure there cannot leave the changed progress
    // behind.
    Game::Common::GameEnums::ShowHelp.Delete();
    ASSERT_EQ(board().AllcandiesAry.size(), 6u * 20u) << "every copy of every plain-candy pool";
    const Tile* first = board().AllcandiesAry.front().get();
    EXPECT_EQ(first, scene().tilePool->blueCandyPool->gameObject().children().front()->GetComponent<Tile>());
    EXPECT_FALSE(first->gameObject().GetComponent<Engine::BoxCollider2D>()->enabled());

    // Emptied first, so anything found in the list later would have to come from the two calls
    // below.
    board().AllcandiesAry.clear();
    scene().tilePool->PrepareTutorial(2, 2);
    scene().tilePool->PrepareTutorial(5, 4);
    host().RunFor(1.5);
    EXPECT_TRUE(board().AllcandiesAry.empty()) << "no tutorial is due";
}

TEST_F(BoardSetUp, TheBoardAnimationSpringsThePiecesAndPanelIntoPlace) {
    // Starts the pieces' parent ten units too high, so reaching the origin shows that the
    // animation moved it.
    scene().tilePool->transform().SetPosition({0, 10, 0});
    board().AnimBoardAndBg();
    host().RunFor(0.6);
    EXPECT_EQ(scene().tilePool->transform().position(), Engine::Vec3(0, 0, 0));
    EXPECT_EQ(board().tileBoardBg->transform().localPosition(), Engine::Vec3(0, -75, 0));
}

}  // namespace
}  // namespace Lumora::Tests
