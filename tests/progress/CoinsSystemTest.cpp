/*
 * Checks that buying and spending coins changes the stored total and tells the listeners within
 * the same call. The fixture starts the manager first and sets 100 coins afterwards, so the tests
 * count from 100 whatever the start has stored.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/common/CoinsSystem.h"
#include "game/common/ProgressKeys.h"
#include "tests/progress/ProgressTestSupport.h"

namespace Lumora::ProgressTests {
namespace {

using Game::Common::CoinsSystem;
namespace LivesKeys = Game::Common::LivesKeys;

class CoinsSystemTest : public ProgressTest {
protected:
    CoinsSystemTest() : coins(*StartManager().coinsSystem) { LivesKeys::NumCoins.Set(100); }

    CoinsSystem& coins;
};

TEST_F(CoinsSystemTest, ListenersHearEveryNewTotalAndNeverGoBelowZero) {
    std::vector<int> heard;
    const auto id = coins.Subscribe([&](int total) { heard.push_back(total); });
    EXPECT_TRUE(heard.empty());  // subscribing alone says nothing

    coins.BuyCoins(50);
    coins.SpendCoins(120);
    coins.SpendCoins(100);  // more than owned
    coins.Unsubscribe(id);
    coins.BuyCoins(7);

    // From 100: + 50 is 150, - 120 is 30, and - 100 stops at 0. The last 7 coins are stored but
    // not heard.
    EXPECT_EQ(heard, (std::vector<int>{150, 30, 0}));
    EXPECT_EQ(LivesKeys::NumCoins.Get(), 7);
}

TEST_F(CoinsSystemTest, AListenerMayUnsubscribeItselfWhileBeingTold) {
    std::vector<int> first, second;
    Game::Common::CoinsSystem::CoinsListeners::Id self = 0;
    // The listener captures self by reference, so it sees the id assigned here by the time it is
    // first called.
    self = coins.Subscribe([&](int total) {
        first.push_back(total);
        coins.Unsubscribe(self);
    });
    coins.Subscribe([&](int total) { second.push_back(total); });
    coins.BuyCoins(1);
    coins.BuyCoins(1);
    EXPECT_EQ(first, std::vector<int>{101});
    EXPECT_EQ(second, (std::vector<int>{101, 102}));
}

}  // namespace
}  // namespace Lumora::ProgressTests
