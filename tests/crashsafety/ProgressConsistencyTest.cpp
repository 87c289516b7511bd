/*
 * Tests the progress checker itself, so that the crash tests relying on it can be believed. Two
 * tables start from one consistent store, change it in a small way and look for the expected
 * sentence among the problems, or for none at all. The first table covers a store judged alone,
 * the second a store judged against earlier reports. A last test feeds the line parser good and
 * bad lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/MemoryStore.h"
#include "tests/crashsafety/ProgressConsistency.h"

namespace Lumora::CrashSafetyTests {
namespace {

using Engine::MemoryStore;

// Three levels of 1000, 2000 and 3000 points for one, two and three stars; five lives.
ProgressRules ThreeLevels() {
    ProgressRules rules;
    for (int id = 1; id <= 3; ++id) {
        Game::Common::Level level;
        level.id = id;
        level.score1 = 1000;
        level.score2 = 2000;
        level.score3 = 3000;
        rules.levels.push_back(std::move(level));
    }
    rules.maxLives = 5;
    return rules;
}

// Two levels won (2 and 0 stars), lives below the maximum with their countdown, some coins.
MemoryStore TwoLevelsWon() {
    MemoryStore store;
    // Levels 1 and 2 are won and level 3 is open, so level 3 must not hold a result.
    store.SetInt("next_level", 3);
    store.SetInt("level_stars_1", 2);
    // Between the thresholds of 2000 and 3000, hence the two stars above.
    store.SetInt("level_score_1", 2400);
    // Below 1000 points, so no stars key is stored for level 2; the checker has to read its
    // absence as 0 stars.
    store.SetInt("level_score_2", 700);
    store.SetInt("num_lives", 4);
    // Needed because 4 lives are below the maximum of 5. The checker only parses this text and
    // does not compare it with the current time.
    store.SetString("next_life_time", "-8585372036854775808");
    store.SetInt("num_coins", 120);
    return store;
}

// One text lets a case search all problems at once, and no problems give an empty string to
// compare with.
std::string Joined(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& problem : problems) text += problem + "\n";
    return text;
}

TEST(ProgressConsistency, TellsEachWayAStoreCannotHaveComeFromPlay) {
    const struct {
        const char* name;
        // A plain function pointer is enough, as none of the lambdas captures anything.
        void (*damage)(MemoryStore&);
        // A part of the problem reported; empty: consistent.
        std::string problem;
    } cases[] = {
        {"played progress", [](MemoryStore&) {}, ""},
        {"nothing stored yet", [](MemoryStore& s) { s.DeleteAll(); }, ""},
        {"the first run's coins not yet stored",
         [](MemoryStore& s) {
             // With "next_level" gone no level counts as won, so the missing coins are still
             // allowed.
             s.DeleteAll();
             s.SetInt("num_lives", 5);
         },
         ""},
        {"every level won",
         [](MemoryStore& s) {
             // The highest value allowed for three levels. Level 3 now needs a result as well, and
             // its 3000 points reach the third threshold exactly.
             s.SetInt("next_level", 4);
             s.SetInt("level_stars_3", 3);
             s.SetInt("level_score_3", 3000);
         },
         ""},
        {"next level opened without the result", [](MemoryStore& s) { s.SetInt("next_level", 4); },
         "level 3 lies below \"next_level\" 4 but holds no best score"},
        {"a result without the next level", [](MemoryStore& s) { s.SetInt("level_stars_3", 1); },
         "level 3 is not won yet but holds a result"},
        {"stars without their score", [](MemoryStore& s) { s.SetInt("level_stars_1", 3); },
         "level 1 holds 3 stars but its best score 2400 earns 2"},
        {"a score without its stars", [](MemoryStore& s) { s.SetInt("level_score_2", 1200); },
         "level 2 holds 0 stars but its best score 1200 earns 1"},
        {"stars out of range", [](MemoryStore& s) { s.SetInt("level_stars_1", 4); }, "level 1 holds 4 stars"},
        {"next level past the last", [](MemoryStore& s) { s.SetInt("next_level", 9); }, "outside 0..4"},
        {"next level as text", [](MemoryStore& s) { s.SetString("next_level", "3"); }, "holds text"},
        {"lives above the maximum", [](MemoryStore& s) { s.SetInt("num_lives", 6); }, "lives 6 outside 0..5"},
        {"negative lives", [](MemoryStore& s) { s.SetInt("num_lives", -1); }, "lives -1 outside"},
        {"a lost life with no countdown", [](MemoryStore& s) { s.DeleteKey("next_life_time"); },
         "no deadline for the next one"},
        {"an unreadable deadline", [](MemoryStore& s) { s.SetString("next_life_time", "soon"); },
         "no deadline for the next one"},
        {"full lives need no deadline",
         [](MemoryStore& s) {
             // At the maximum no life is due, so the deadline may go.
             s.SetInt("num_lives", 5);
             s.DeleteKey("next_life_time");
         },
         ""},
        {"negative coins", [](MemoryStore& s) { s.SetInt("num_coins", -5); }, "coins -5 below 0"},
        {"won levels without a wallet", [](MemoryStore& s) { s.DeleteKey("num_coins"); },
         "lives or coins were never stored"},
    };
    const ProgressRules rules = ThreeLevels();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so that one case's damage does not carry over to the next.
        MemoryStore store = TwoLevelsWon();
        c.damage(store);
        const std::string problems = Joined(CheckProgressConsistency(store, rules));
        if (c.problem.empty()) {
            EXPECT_EQ(problems, "");
        } else {
            // Searched for as a part, because one change can break several rules. Setting 4 stars
            // on level 1 is out of range and also disagrees with the 2 its score earns.
            EXPECT_NE(problems.find(c.problem), std::string::npos) << problems;
        }
    }
}

TEST(ProgressConsistency, ReportedProgressMayOnlyBeRaisedByLaterPlay) {
    // These reports lead up to the store of TwoLevelsWon: the last one leaves "next_level" 3, 4
    // lives and 120 coins. Level 2 is first lost with 300 points and then won with 700, and only
    // the win binds its stored score.
    const std::vector<ReportedLevelEnd> reported = {
        {.level = 1, .won = true, .score = 2400, .stars = 2, .nextLevel = 2, .lives = 5, .coins = 120},
        {.level = 2, .won = false, .score = 300, .stars = 0, .nextLevel = 2, .lives = 4, .coins = 120},
        {.level = 2, .won = true, .score = 700, .stars = 0, .nextLevel = 3, .lives = 4, .coins = 120},
    };
    const struct {
        const char* name;
        void (*change)(MemoryStore&);
        std::string problem;
    } cases[] = {
        {"as reported", [](MemoryStore&) {}, ""},
        {"a later win and better results",
         [](MemoryStore& s) {
             // Everything rises above the reports, which later play can do. Level 3's missing
             // result does not matter here, since only reported levels are looked at.
             s.SetInt("next_level", 4);
             s.SetInt("level_stars_1", 3);
             s.SetInt("level_score_1", 3100);
         },
         ""},
        {"next level went back", [](MemoryStore& s) { s.SetInt("next_level", 2); },
         "\"next_level\" 2 fell below the 3 reported after level 2"},
        {"stars lost", [](MemoryStore& s) { s.DeleteKey("level_stars_1"); },
         "level 1 holds 0 stars, fewer than the 2 reported"},
        {"score lost", [](MemoryStore& s) { s.SetInt("level_score_2", 650); },
         "level 2 holds a best score of 650, below the 700 reported"},
        {"a continue and a loss since",
         [](MemoryStore& s) {
             // Coins may fall by any amount, here from 120 to 80, but lives by one at most, from 4
             // to 3.
             s.SetInt("num_coins", 80);
             s.SetInt("num_lives", 3);
         },
         ""},
        {"a refill since",
         [](MemoryStore& s) {
             // The rise from 4 to 5 lives passes because only a fall is limited.
             s.SetInt("num_coins", 20);
             s.SetInt("num_lives", 5);
         },
         ""},
        {"a spend undone", [](MemoryStore& s) { s.SetInt("num_coins", 150); },
         "coins 150 rose above the 120 reported last without a win since"},
        {"two lives gone", [](MemoryStore& s) { s.SetInt("num_lives", 2); },
         "lives 2 fell by more than one level's loss from the 4 reported last"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same starting store serves both tables, so the reports above have to stay in step
        // with it.
        MemoryStore store = TwoLevelsWon();
        c.change(store);
        const std::string problems = Joined(CheckReportedProgressKept(store, reported));
        if (c.problem.empty()) {
            EXPECT_EQ(problems, "");
        } else {
            EXPECT_NE(problems.find(c.problem), std::string::npos) << problems;
        }
    }
}

TEST(ProgressConsistency, ReadsTheSimulatorsLevelLines) {
    // The "moves" pair has no field of its own and must not disturb the ones after it.
    const auto won =
        ParseReportedLevelEnd("level 3 won moves 14 score 4520 stars 2 next_level 4 lives 5 coins 120");
    ASSERT_TRUE(won.has_value());
    EXPECT_EQ(won->level, 3);
    EXPECT_TRUE(won->won);
    EXPECT_EQ(won->score, 4520);
    EXPECT_EQ(won->stars, 2);
    EXPECT_EQ(won->nextLevel, 4);
    EXPECT_EQ(won->lives, 5);
    EXPECT_EQ(won->coins, 120);
    const auto lost =
        ParseReportedLevelEnd("level 7 lost moves 20 score 800 stars 0 next_level 7 lives 0 coins 0");
    // Zeros are real values here: the parser must go by the fields it found, not by whether they
    // are different from 0.
    ASSERT_TRUE(lost.has_value());
    EXPECT_FALSE(lost->won);
    // Each line fails in its own way: no words, a different first word, fields missing after the
    // score, a result that is neither won nor lost, and a number broken by a letter.
    for (const char* other : {"", "played 20 won 12 lost 8 moves 400", "level 3 won moves 14 score 4520",
                              "level 3 drawn moves 1 score 1 stars 1 next_level 1 lives 1 coins 1",
                              "level 3 won moves 14 score 45x0 stars 2 next_level 4 lives 5 coins 120"}) {
        EXPECT_FALSE(ParseReportedLevelEnd(other).has_value()) << other;
    }
}

}  // namespace
}  // namespace Lumora::CrashSafetyTests
