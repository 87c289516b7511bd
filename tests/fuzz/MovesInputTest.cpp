/*
 * Checks the decoder that turns raw fuzz bytes into a level and a list of player actions. One test
 * feeds it inputs of several lengths, loads the resulting JSON with the game's own level loader
 * and holds the level and the actions to the decoder's limits. The other pins down what an empty
 * input means.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "fuzz/targets/MovesInput.h"
#include "game/common/Level.h"

namespace Lumora::Fuzz::Moves {
namespace {

// Covers no bytes, a very short input, a long run of one value, and random bytes of 5 to 900. The
// seed is fixed and the generator's sequence is set by the C++ standard, so a failure repeats.
std::vector<std::vector<std::uint8_t>> SampleInputs() {
    std::vector<std::vector<std::uint8_t>> inputs = {{}, std::vector<std::uint8_t>(600, 0xFF), {0x02, 0x02}};
    std::mt19937 random(7);
    for (const std::size_t size : {5, 40, 120, 260, 900}) {
        std::vector<std::uint8_t> bytes(size);
        // The generator yields 32 bits; the cast keeps the low eight.
        for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random());
        inputs.push_back(bytes);
    }
    return inputs;
}

// Whatever the bytes, they decode the same way every time into a level the real loader takes whole,
// with a playable palette, and into actions that stay on its board.
TEST(MovesInput, AnyBytesDecodeToTheSameLoadableLevelAndActionsOnItsBoard) {
    for (const std::vector<std::uint8_t>& bytes : SampleInputs()) {
        SCOPED_TRACE("input of " + std::to_string(bytes.size()) + " bytes");
        const MovesInput input = DecodeMovesInput(bytes.data(), bytes.size());
        EXPECT_EQ(DecodeMovesInput(bytes.data(), bytes.size()).levelJson, input.levelJson);

        const auto loaded = Game::Common::Level::FromJsonText(input.levelJson, "Levels/1");
        // The level is read from the result below, so a failed load has to end the test here and
        // show the loader's message.
        ASSERT_TRUE(loaded) << loaded.Error();
        const Game::Common::Level& level = loaded.Value();
        EXPECT_GE(level.width, 1);
        EXPECT_LE(level.width, kMaxBoardSide);
        EXPECT_GE(level.height, 1);
        EXPECT_LE(level.height, kMaxBoardSide);
        // One tile entry for each cell: a 9 x 9 board needs 81.
        EXPECT_EQ(level.tiles.size(), static_cast<std::size_t>(level.width * level.height));
        EXPECT_GE(level.availableColors.size(), 3u);
        EXPECT_LE(level.goals.size(), static_cast<std::size_t>(kMaxGoals));
        EXPECT_EQ(level.availableBoosters.size(), 4u);
        EXPECT_GT(level.limit, 0);

        EXPECT_LE(input.actions.size(), kMaxActions);
        for (const FuzzAction& fuzzed : input.actions) {
            const SimAction& action = fuzzed.action;
            // Both ends of the move are checked whatever the action is, so the decoder must fill
            // them with cells of the board even where they play no part.
            for (const Cell& cell : {action.move.from, action.move.to}) {
                EXPECT_TRUE(cell.x >= 0 && cell.x < level.width && cell.y >= 0 && cell.y < level.height);
            }
            EXPECT_LE(action.idleSeconds, kMaxIdleSeconds);
        }
    }
}

TEST(MovesInput, NoBytesAreANineByNineBoardOfRandomCandiesWithOneGoal) {
    // With a length of 0 the null pointer must not be read; the level comes wholly from the
    // decoder's defaults.
    const MovesInput input = DecodeMovesInput(nullptr, 0);
    const auto loaded = Game::Common::Level::FromJsonText(input.levelJson, "Levels/1");
    ASSERT_TRUE(loaded) << loaded.Error();
    EXPECT_EQ(loaded.Value().width, 9);
    EXPECT_EQ(loaded.Value().height, 9);
    EXPECT_EQ(loaded.Value().goals.size(), 1u);
    EXPECT_TRUE(input.startsFull);
    EXPECT_TRUE(input.actions.empty());
}

}  // namespace
}  // namespace Lumora::Fuzz::Moves
