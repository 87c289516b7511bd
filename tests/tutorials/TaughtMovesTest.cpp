/*
 * Plays the tutorial moves of levels 1 to 4 on their shipped layouts and checks that each has the
 * effect it is meant to teach. TaughtLevels holds the expected effects, and PlayTutorial pairs
 * them by index with the steps of the level's HelpTable. For each step it records the special
 * candies, the score and the moves left, drags one piece onto the other, waits until the board is
 * quiet and compares. The steps share one board, so each meets what the earlier ones left behind,
 * and the whole run is repeated for three seeds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "game/common/GameBoard.h"
#include "game/common/GameEnums.h"
#include "game/common/Tile.h"
#include "game/common/TilePool.h"
#include "platform/engine/Random.h"
#include "tests/moves/MoveTestSupport.h"
#include "tutorials/HelpSteps.h"

namespace Lumora::Tests {
namespace {

using Game::Common::Tile;
using Tutorials::HelpTableFor;

// What one tutorial step's move must do on the shipped level.
enum class Teaches { Match, Striped, Wrapped, ColorBomb, FiresSpecial };

// `steps` follows the order of the level's HelpTable and must have the same length.
struct TaughtLevel {
    int level;
    std::vector<Teaches> steps;
};

// Whether a special candy of `kinds` (code suffixes, or "*" for the colour bomb) is in `after` and
// was not in `before`: a new one, or one that moved.
bool Appeared(const std::vector<std::string>& before, const std::vector<std::string>& after,
              std::string_view kinds) {
    return std::any_of(after.begin(), after.end(), [&](const std::string& code) {
        // The kind is the character just before the '@', so a code ending its first part in "h@"
        // is of kind h; a code that starts with '*' is taken as the colour bomb without looking
        // for an '@'. Other codes therefore need an '@' with something in front of it.
        const char kind = code[0] == '*' ? '*' : code[code.find('@') - 1];
        return kinds.find(kind) != std::string_view::npos &&
               std::find(before.begin(), before.end(), code) == before.end();
    });
}

class TaughtMoves : public MoveTest {
protected:
    // Finds the piece a step names, or null if it is not in play. Callers have to check before
    // they use it.
    Tile* PieceOf(const Tutorials::HelpPiece& piece) {
        Engine::GameObject* object = Tutorials::PooledPiece(*scene().tilePool, piece);
        if (!object || !object->activeInHierarchy()) return nullptr;
        Tile* tile = object->GetComponent<Tile>();
        // The tile's own coordinates must lead back to the same tile. An object that is active but
        // no longer holds its cell would otherwise pass, and the drag would move a different
        // piece.
        return tile && board().GetTile(tile->x, tile->y) == tile ? tile : nullptr;
    }

    // Plays every step of the level's tutorial as a player would, checking each against what it teaches.
    void PlayTutorial(const TaughtLevel& taught) {
        const Tutorials::HelpTable* table = HelpTableFor(taught.level);
        ASSERT_NE(table, nullptr);
        // The loop below indexes both lists with the same number, so unequal lengths stop the test
        // here.
        ASSERT_EQ(table->steps.size(), taught.steps.size());
        for (std::size_t i = 0; i < taught.steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i + 1));
            const Tutorials::HelpStep& step = table->steps[i];
            Tile* first = PieceOf(step.first);
            Tile* second = PieceOf(step.second);
            ASSERT_NE(first, nullptr) << "the first piece is on the board";
            ASSERT_NE(second, nullptr) << "the second piece is on the board";
            // Copied before the drag, because the move changes the tiles' coordinates and may send
            // the tiles back to the pool.
            const int ax = first->x, ay = first->y, bx = second->x, by = second->y;
            EXPECT_TRUE(Tutorials::IsPlayable(board(), *scene().tilePool, step))
                << "the two pieces make a move";
            EXPECT_TRUE(step.cutout.Contains(ax, ay) && step.cutout.Contains(bx, by))
                << "the mask's cut-out shows both pieces";

            // These three values have to be taken before the drag and while the board is at rest,
            // so that the differences below come from this move and its cascade.
            const std::vector<std::string> before = SpecialCandies();
            const int scoreBefore = board().gameState.score;
            const int movesBefore = board().currentLimit;
            Drag(ax, ay, bx, by);
            ASSERT_TRUE(RunUntilQuiet());
            const std::vector<std::string> after = SpecialCandies();
            // Exactly one move is used up. A swap that the board refused would leave the count as
            // it was.
            EXPECT_EQ(board().currentLimit, movesBefore - 1) << "the move was made";
            EXPECT_GT(board().gameState.score, scoreBefore);
            switch (taught.steps[i]) {
                // A plain match has nothing to prove beyond the checks above: a move spent and a
                // higher score.
                case Teaches::Match:
                    break;
                case Teaches::Striped:
                    EXPECT_TRUE(Appeared(before, after, "hv")) << "a striped candy was made";
                    break;
                case Teaches::Wrapped:
                    EXPECT_TRUE(Appeared(before, after, "w")) << "a wrapped candy was made";
                    break;
                case Teaches::ColorBomb:
                    EXPECT_TRUE(Appeared(before, after, "*")) << "a colour bomb was made";
                    break;
                case Teaches::FiresSpecial:
                    // The lists are swapped on purpose: this looks for a special candy that was
                    // there before the move and is missing from its place afterwards.
                    EXPECT_TRUE(Appeared(after, before, "hvw*")) << "a special candy went off";
                    break;
            }
        }
    }
};

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// The four levels have 2 + 4 + 4 + 2 = 12 steps, which makes 36 moves over the three seeds.
const std::vector<TaughtLevel>& TaughtLevels() {
    static const std::vector<TaughtLevel> levels = {
        {1, {Teaches::Match, Teaches::Match}},
        {2, {Teaches::Striped, Teaches::Striped, Teaches::Striped, Teaches::FiresSpecial}},
        {3, {Teaches::Wrapped, Teaches::FiresSpecial, Teaches::Wrapped, Teaches::FiresSpecial}},
        {4, {Teaches::ColorBomb, Teaches::FiresSpecial}},
    };
    return levels;
}

// The refills between steps are random: the taught moves must hold whatever falls in.
TEST_F(TaughtMoves, EachTutorialStepOfTheShippedLevelsMakesTheMoveItTeaches) {
    for (const TaughtLevel& taught : TaughtLevels()) {
        for (const std::uint64_t seed : {1u, 7u, 42u}) {
            SCOPED_TRACE("level " + std::to_string(taught.level) + " seed " + std::to_string(seed));
            // No tutorial lock: this plays the moves alone.
            Game::Common::GameEnums::ShowHelp.Set(99);
            // Seeded before the level loads, so that the random numbers drawn from here on repeat
            // and a failing seed can be run again.
            Engine::Random::InitState(seed);
            // The shipped layout with a goal no cascade reaches, so the level plays on to the last step.
            nlohmann::json level =
                nlohmann::json::parse(std::ifstream(std::string(LUMORA_SOURCE_DIR) + "/resources/Levels/" +
                                                    std::to_string(taught.level) + ".json"));
            level["goals"] = nlohmann::json::parse(
                R"([{"$type": "Lumora.Game.Common.ReachScoreGoal", "score": 1000000}])");
            // Replaces the level's own limit. The longest tutorial here takes four moves, so the
            // level cannot run out of them.
            level["limit"] = 50;
            Load(level);
            // The first step's values must be taken from a settled board.
            ASSERT_TRUE(RunUntilQuiet());
            PlayTutorial(taught);
        }
    }
}

}  // namespace
}  // namespace Lumora::Tests
