/*
 * Changes the stored coin total, then tells the listeners the value read back from the store.
 */
#include "game/common/CoinsSystem.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "game/common/ProgressKeys.h"

namespace Lumora::Game::Common {

void CoinsSystem::BuyCoins(int amount) {
    LivesKeys::NumCoins.Add(amount);
    onCoinsUpdated.Notify(LivesKeys::NumCoins.Get());
}

void CoinsSystem::SpendCoins(int amount) {
    // Widened to 64 bits so the subtraction cannot overflow. Spending 50 with 30 left gives -20,
    // stored as 0.
    const std::int64_t left = std::int64_t{LivesKeys::NumCoins.Get()} - amount;
    LivesKeys::NumCoins.Set(
        static_cast<int>(std::clamp<std::int64_t>(left, 0, std::numeric_limits<int>::max())));
    onCoinsUpdated.Notify(LivesKeys::NumCoins.Get());
}

}  // namespace Lumora::Game::Common
