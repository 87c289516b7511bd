/*
 * A score is turned into stars by three thresholds, and opening the win popup merges the result
 * into the stored progress. The popup shows this run's stars and score, while the store keeps the
 * best of each separately. The second test fills the store, opens the popup directly without an
 * end check, and compares both sides.
 */
#include <gtest/gtest.h>

#include <optional>

#include "game/common/GameBoard.h"
#include "game/common/LevelResult.h"
#include "game/common/ProgressKeys.h"
#include "tests/endgame/EndGameTestSupport.h"

namespace Lumora::Tests {
namespace {

using json = nlohmann::json;
namespace LevelKeys = Game::Common::LevelKeys;

TEST(LevelStars, FollowTheThreeScoreThresholds) {
    Game::Common::Level level;
    level.score1 = 1000;
    level.score2 = 2000;
    level.score3 = 3000;
    // Scores in pairs around each threshold show that reaching it is enough: 999 gives no star,
    // 1000 gives one.
    const struct {
        int score;
        int stars;
    } cases[] = {{0, 0}, {999, 0}, {1000, 1}, {1999, 1}, {2000, 2}, {2999, 2}, {3000, 3}, {90000, 3}};
    for (const auto& c : cases) EXPECT_EQ(Game::Common::StarsForScore(level, c.score), c.stars) << c.score;
}

// Thresholds 1000, 2000 and 3000 points; level 7.
TEST_F(EndGameTest, TheWinPopupKeepsTheBestStarsAndTheBestScore) {
    constexpr int kLevel = 7;
    const struct {
        const char* name;
        std::optional<int> storedStars;
        std::optional<int> storedScore;
        int score;
        int shownStars;
        std::optional<int> stars;  // stored afterwards; nothing: still absent
        int bestScore;
    } cases[] = {
        {"first win", std::nullopt, std::nullopt, 2000, 2, 2, 2000},
        {"fewer stars than stored", 3, 5000, 1500, 1, 3, 5000},
        {"better score with fewer stars", 3, 1500, 2600, 2, 3, 2600},
        {"more stars", 1, 1200, 3500, 3, 3, 3500},
        {"same stars", 2, 2500, 2100, 2, 2, 2500},
        {"no star stores no stars", std::nullopt, 200, 500, 0, std::nullopt, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store.DeleteAll();
        // Written only when the row has a value, so that "never stored" stays different from a
        // stored 0.
        if (c.storedStars) LevelKeys::LevelStars(kLevel).Set(*c.storedStars);
        if (c.storedScore) LevelKeys::LevelScore(kLevel).Set(*c.storedScore);
        UseFreshScene();
        LoadRows({"R G B"}, {{"id", kLevel}});
        board().UpdateScore(c.score);

        gameScene().OpenWinPopup();
        ASSERT_TRUE(gameScene().winResult());
        // This run's stars, even when the store has more: 2600 points show 2 stars while the
        // stored 3 remain and the best score rises from 1500 to 2600.
        EXPECT_EQ(gameScene().winResult()->stars, c.shownStars);
        EXPECT_EQ(gameScene().winResult()->score, c.score);
        EXPECT_EQ(gameScene().winResult()->levelId, kLevel);
        // Get() gives 0 for a missing key as well, so Exists() is needed to show that a run
        // without stars wrote nothing.
        EXPECT_EQ(LevelKeys::LevelStars(kLevel).Exists(), c.stars.has_value());
        EXPECT_EQ(LevelKeys::LevelStars(kLevel).Get(), c.stars.value_or(0));
        EXPECT_EQ(LevelKeys::LevelScore(kLevel).Get(), c.bestScore);
    }
}

}  // namespace
}  // namespace Lumora::Tests
