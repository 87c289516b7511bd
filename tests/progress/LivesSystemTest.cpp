/*
 * Checks how lives are lost, earned back with time, restored after a restart and reported to
 * displays. The number of lives and the moment the next one is due are stored, while the system
 * itself holds the running countdown and its time left. Tests write the keys before the manager
 * starts, because lives earned in the meantime are worked out at the start, and then let time pass
 * by stepping the host or moving the clock. StartManager takes the maximum and the seconds per
 * life, which are 5 and 1800 when left out.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <vector>

#include "game/common/CoinsSystem.h"
#include "game/common/LivesSystem.h"
#include "game/common/ProgressKeys.h"
#include "tests/progress/ProgressTestSupport.h"
#include "tests/store/StoreTestSupport.h"

namespace Lumora::ProgressTests {
namespace {

using Engine::Clock;
namespace LivesKeys = Game::Common::LivesKeys;
using Game::Common::LivesSystem;
using std::chrono::seconds;

constexpr int kHour = 3600;

// What the displays were told, in order: lives with the time left, or lives alone for "finished".
struct Event {
    int lives;
    std::optional<long long> timeLeft;
    friend bool operator==(const Event&, const Event&) = default;
};

class LivesSystemTest : public ProgressTest {
protected:
    // Looked up at each call, so after a restart within a test it gives the new system and not an
    // earlier one.
    LivesSystem& Lives() { return *LivesSystem::instance; }

    // The callbacks get the time first and the lives second, the reverse of Event. Adding them
    // this way reports nothing by itself, unlike Subscribe, so the first event comes from the next
    // change.
    void Record(LivesSystem& lives) {
        lives.onCountdownUpdated.Add([this](seconds left, int n) { events.push_back({n, left.count()}); });
        lives.onCountdownFinished.Add([this](int n) { events.push_back({n, std::nullopt}); });
    }

    std::vector<Event> events;
};

TEST_F(LivesSystemTest, RestoresLivesEarnedWhileTheAppWasClosed) {
    // Two lives, a deadline 10 minutes ahead, the app closed and reopened some minutes later,
    // possibly in another time zone.
    const struct {
        int minutesAway;
        // The row with offsets of + 2 and - 5 hours expects the same as the 25-minute row without
        // them, so a change of time zone must neither earn nor cost time.
        int offsetAtClose;
        int offsetAtReopen;
        int lives;
        std::optional<long long> countdown;
    } cases[] = {
        {75, 0, 0, 5, std::nullopt},  // 3900 s past the deadline: 2 + 2 + 1
        {25, 0, 0, 3, 900},           // 900 s past: one life, 1800 - 900 to go
        {5, 0, 0, 2, 300},            // deadline still ahead
        {25, 2 * kHour, -5 * kHour, 3, 900},
        {10, 0, 0, 3, 1800},  // exactly on the deadline
        {24 * 60, 0, 0, 5, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minutesAway);
        // The rows share one store, so what the last row left has to go before this one is set up.
        store.DeleteAll();
        Clock::SetUtcNow(kStartUtc);
        Clock::SetUtcOffsetSeconds(c.offsetAtClose);
        LivesKeys::NumLives.Set(2);
        // The deadline is 600 s ahead, so 75 minutes away, 4500 s, is 3900 s past it: one life at
        // the deadline and two more for 3600 s.
        LivesKeys::NextLifeTime.Set(Clock::Now().AddSeconds(600));

        // A new host plays the restarted app. The store and the clock are all it shares with the
        // time before.
        Platform::HeadlessHost reopened;
        Game::Common::RegisterGameManagerTemplates(reopened.engine());
        Clock::SetUtcNow(kStartUtc.AddSeconds(c.minutesAway * 60));
        Clock::SetUtcOffsetSeconds(c.offsetAtReopen);
        Engine::Instantiate(Game::Common::VediveVuravManager::TemplateName);
        // The limits have to be in place before the first step, as the expected lives are reckoned
        // with 5 and 1800.
        Game::Common::VediveVuravManager::instance->gameConfig.maxLives = 5;
        Game::Common::VediveVuravManager::instance->gameConfig.timeToNextLife = 1800;
        reopened.Step();

        EXPECT_EQ(LivesKeys::NumLives.Get(), c.lives);
        EXPECT_EQ(Lives().runningCountdown, c.countdown.has_value());
        if (c.countdown) {
            EXPECT_EQ(Lives().timeSpan.count(), *c.countdown);
            EXPECT_EQ(LivesKeys::NextLifeTime.Get(),
                      Clock::Now().AddSeconds(static_cast<double>(*c.countdown)));
        }
    }
}

TEST_F(LivesSystemTest, TicksOncePerSecondAndGrantsALifeAtTheDeadline) {
    LivesKeys::NumLives.Set(4);
    LivesSystem& lives = *StartManager(5, 3).livesSystem;
    Record(lives);
    lives.RemoveLife();
    EXPECT_EQ(LivesKeys::NumLives.Get(), 3);

    host.Step(170);  // 2.83 s: two ticks
    EXPECT_EQ(LivesKeys::NumLives.Get(), 3);
    EXPECT_EQ(lives.timeSpan, seconds(1));
    // Each tick moves the stored deadline, so a restart resumes from the time left.
    EXPECT_EQ(LivesKeys::NextLifeTime.Get(), Clock::Now().AddSeconds(1));

    host.Step(20);  // past 3 s
    EXPECT_EQ(LivesKeys::NumLives.Get(), 4);
    EXPECT_TRUE(lives.runningCountdown);
    EXPECT_EQ(lives.timeSpan, seconds(3));
    // RemoveLife reports the full 3 s, and three ticks count down to 0. The finish is told with
    // the old 3 lives, before the new life is granted, and as 4 is still below 5 the next
    // countdown starts at once.
    const std::vector<Event> expected = {{3, 3}, {3, 2}, {3, 1}, {3, 0}, {3, std::nullopt}, {4, 3}};
    EXPECT_EQ(events, expected);
}

TEST_F(LivesSystemTest, AHostSkippingQuietFramesTicksOnTheSameFramesAsOneThatRunsThemAll) {
    LivesKeys::NumLives.Set(4);
    LivesSystem& lives = *StartManager(5, 3).livesSystem;
    Record(lives);
    // Steps and expected events are those of the test above, so skipping frames may not move,
    // merge or drop a tick.
    host.SetSkipQuietFrames(true);
    lives.RemoveLife();

    host.Step(170);
    EXPECT_EQ(lives.timeSpan, seconds(1));
    host.Step(20);
    EXPECT_EQ(LivesKeys::NumLives.Get(), 4);
    const std::vector<Event> expected = {{3, 3}, {3, 2}, {3, 1}, {3, 0}, {3, std::nullopt}, {4, 3}};
    EXPECT_EQ(events, expected);
}

TEST_F(LivesSystemTest, CountdownEndsAtTheMaximum) {
    LivesKeys::NumLives.Set(5);
    LivesSystem& lives = *StartManager(5, 2).livesSystem;
    lives.RemoveLife();
    Record(lives);
    host.RunFor(2.5);
    EXPECT_EQ(LivesKeys::NumLives.Get(), 5);
    EXPECT_FALSE(lives.runningCountdown);
    // Long enough for two more lives at 2 s each, had the countdown not stopped at the maximum.
    host.RunFor(5);
    EXPECT_EQ(LivesKeys::NumLives.Get(), 5);
    EXPECT_EQ(events.back(), (Event{5, std::nullopt}));
}

TEST_F(LivesSystemTest, LosingWithNoLivesKeepsZero) {
    LivesKeys::NumLives.Set(0);
    LivesSystem& lives = *StartManager().livesSystem;
    lives.RemoveLife();
    EXPECT_EQ(LivesKeys::NumLives.Get(), 0);
}

TEST_F(LivesSystemTest, RefillWithTooFewCoinsLeavesNone) {
    LivesKeys::NumLives.Set(1);
    LivesKeys::NumCoins.Set(30);
    auto& manager = StartManager();
    manager.gameConfig.livesRefillCost = 100;
    // Brings the lives to 0, so the refill has all five to give and a countdown to stop. The cost
    // of 100 against 30 coins leaves 0, not - 70.
    manager.livesSystem->RemoveLife();
    manager.livesSystem->RefillLives();
    EXPECT_EQ(LivesKeys::NumLives.Get(), 5);
    EXPECT_EQ(LivesKeys::NumCoins.Get(), 0);
    EXPECT_FALSE(manager.livesSystem->runningCountdown);
}

TEST_F(LivesSystemTest, SubscribingTellsTheNewDisplayAtOnce) {
    LivesKeys::NumLives.Set(5);
    LivesSystem& lives = *StartManager().livesSystem;
    const auto full = lives.Subscribe(
        [this](seconds left, int n) {
            events.push_back({n, left.count()});
        },
        [this](int n) {
            events.push_back({n, std::nullopt});
        });
    // With all lives there is nothing to count, so the new display hears "finished" straight away.
    EXPECT_EQ(events, (std::vector<Event>{{5, std::nullopt}}));

    lives.Unsubscribe(full);
    lives.RemoveLife();
    EXPECT_EQ(events.size(), 1u);
    // A display may leave out the finished callback. At 4 lives it is the countdown callback that
    // is told at once, with the full 1800 s.
    lives.Subscribe([this](seconds left, int n) { events.push_back({n, left.count()}); }, nullptr);
    EXPECT_EQ(events.back(), (Event{4, 1800}));
}

TEST_F(LivesSystemTest, QuittingDuringALevelCostsALife) {
    for (const bool inLevel : {false, true}) {
        SCOPED_TRACE(inLevel);
        store.DeleteAll();
        Platform::HeadlessHost app;
        Game::Common::RegisterGameManagerTemplates(app.engine());
        LivesKeys::NumLives.Set(5);
        Engine::Instantiate(Game::Common::VediveVuravManager::TemplateName);
        app.Step();
        // An object of this name is what tells the system that a level is being played. Without
        // it, quitting costs nothing and no deadline is stored.
        if (inLevel) Engine::CreateGameObject("GameScene");
        app.engine().Quit();
        EXPECT_EQ(LivesKeys::NumLives.Get(), inLevel ? 4 : 5);
        EXPECT_EQ(LivesKeys::NextLifeTime.Exists(), inLevel);
    }
}

TEST_F(LivesSystemTest, ReturningFromTheBackgroundCountsTheTimeAway) {
    LivesKeys::NumLives.Set(3);
    LivesSystem& lives = *StartManager().livesSystem;
    lives.RemoveLife();  // 2 lives, next in 1800 s
    lives.OnApplicationPause(true);
    // 2700 s is one period of 1800 and 900 s of the next, so one life is earned and 900 s remain.
    // Moving the clock changes nothing until the app is told it has returned.
    Clock::Advance(45 * 60);
    EXPECT_EQ(LivesKeys::NumLives.Get(), 2);
    lives.OnApplicationPause(false);
    EXPECT_EQ(LivesKeys::NumLives.Get(), 3);
    EXPECT_EQ(lives.timeSpan, seconds(900));
}

TEST_F(LivesSystemTest, UnreadableDeadlineStartsAFullPeriod) {
    StoreTests::LogCapture log;
    LivesKeys::NumLives.Set(2);
    store.SetString("next_life_time", "not a moment");
    LivesSystem& lives = *StartManager().livesSystem;
    EXPECT_EQ(LivesKeys::NumLives.Get(), 2);
    EXPECT_TRUE(lives.runningCountdown);
    EXPECT_EQ(lives.timeSpan, seconds(1800));
    EXPECT_EQ(log.Lines(Engine::LogLevel::Warning).size(), 1u);
}

TEST_F(LivesSystemTest, NoTimePerLifeRestoresEverythingWithoutDividingByZero) {
    LivesKeys::NumLives.Set(1);
    // The deadline has passed by 10 s while a life takes 0 s, so dividing the overdue time by the
    // period is not possible; the lives go straight to 5.
    LivesKeys::NextLifeTime.Set(Clock::Now().AddSeconds(-10));
    LivesSystem& lives = *StartManager(5, 0).livesSystem;
    EXPECT_EQ(LivesKeys::NumLives.Get(), 5);
    EXPECT_FALSE(lives.runningCountdown);
}

TEST(LivesCountdownText, ShowsMinutesAndSecondsOnly) {
    const struct {
        long long seconds;
        const char* text;
    } cases[] = {{3903, "05:03"}, {1800, "30:00"}, {59, "00:59"}, {0, "00:00"}, {-4, "00:00"}};
    for (const auto& c : cases) EXPECT_EQ(LivesSystem::CountdownText(seconds(c.seconds)), c.text);
}

}  // namespace
}  // namespace Lumora::ProgressTests
