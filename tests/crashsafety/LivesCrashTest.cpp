#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "game/common/LivesSystem.h"
#include "game/common/ProgressKeys.h"
#include "tests/crashsafety/DurableStatesStore.h"
#include "tests/crashsafety/ProgressConsistency.h"
#include "tests/progress/ProgressTestSupport.h"

namespace Lumora::CrashSafetyTests {
namespace {

using Engine::Clock;
namespace LivesKeys = Game::Common::LivesKeys;
using Game::Common::LivesSystem;

constexpr int kMaxLives = 5;
constexpr int kSecondsPerLife = 1800;
constexpr int kRefillCost = 100;

// Every state a crash could leave while the lives change, tried by starting the game again from it at
// the same moment.
class LivesCrashTest : public ProgressTests::ProgressTest {
protected:
    LivesCrashTest() { Engine::Store::Use(&durable); }

    LivesSystem& StartLives() {
        auto& manager = StartManager(kMaxLives, kSecondsPerLife);
        manager.gameConfig.livesRefillCost = kRefillCost;
        return *manager.livesSystem;
    }

    // Lives and coins a start from `state` restores now.
    std::pair<int, int> AfterRestart(const Engine::MemoryStore& state) {
        Engine::MemoryStore copy = state;
        Engine::Store::Use(&copy);
        LivesSystem::instance->CheckLives();
        const std::pair<int, int> restored{LivesKeys::NumLives.Get(), LivesKeys::NumCoins.Get()};
        Engine::Store::Use(&durable);
        return restored;
    }

    // Runs `change` and gives what a restart makes of each state a crash could leave during it.
    std::set<std::pair<int, int>> RestartsDuring(const std::function<void()>& change) {
        durable.ForgetStates();
        change();
        std::set<std::pair<int, int>> seen;
        for (const Engine::MemoryStore& state : durable.states()) seen.insert(AfterRestart(state));
        return seen;
    }

    DurableStatesStore durable;
};

TEST_F(LivesCrashTest, ACrashWhileLivesChangeRestartsWithTheLivesBeforeOrAfterTheChange) {
    const struct {
        const char* name;
        int lives;
        // Seconds from now to the stored deadline; none: no deadline stored.
        std::optional<int> deadline;
        int coins;
        std::function<void(LivesSystem&, Platform::HeadlessHost&)> change;
        std::set<std::pair<int, int>> restarts;
    } cases[] = {
        {"a loss from full lives",
         5,
         std::nullopt,
         50,
         [](LivesSystem& lives, auto&) { lives.RemoveLife(); },
         {{5, 50}, {4, 50}}},
        {"the life the countdown brings",
         3,
         1,
         50,
         [](LivesSystem&, auto& host) { host.RunFor(1.05); },
         {{3, 50}, {4, 50}}},
        // One life for the deadline and one for the full period since.
        {"lives earned while away",
         2,
         -2500,
         50,
         [](LivesSystem& lives, auto&) { lives.CheckLives(); },
         {{4, 50}}},
        {"a paid refill",
         1,
         600,
         150,
         [](LivesSystem& lives, auto&) { lives.RefillLives(); },
         {{1, 150}, {5, 50}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        durable.DeleteAll();
        LivesKeys::NumLives.Set(kMaxLives);
        LivesKeys::NumCoins.Set(c.coins);
        LivesSystem& lives = StartLives();
        LivesKeys::NumLives.Set(c.lives);
        if (c.deadline) LivesKeys::NextLifeTime.Set(Clock::Now().AddSeconds(*c.deadline));
        // The countdown the game would be running, from what is stored.
        if (c.deadline && *c.deadline > 0) lives.CheckLives();

        EXPECT_EQ(RestartsDuring([&] { c.change(lives, host); }), c.restarts);
        ProgressRules rules;
        rules.maxLives = kMaxLives;
        EXPECT_EQ(CheckEveryState(durable.states(), rules), std::vector<std::string>{});
        Engine::Destroy(lives.gameObject());
        host.Step();
    }
}

}  // namespace
}  // namespace Lumora::CrashSafetyTests
