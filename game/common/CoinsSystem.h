#pragma once

#include "game/common/ListenerList.h"
#include "platform/engine/Behaviour.h"

namespace Lumora::Game::Common {

// The match-3 coin wallet on the game manager's object. The total lives only in the store.
class CoinsSystem : public Engine::Behaviour {
public:
    using CoinsListeners = ListenerList<int>;

    // The one way coins are granted; listeners hear the new total.
    void BuyCoins(int amount);
    // Never leaves the wallet below 0; callers check the price first.
    void SpendCoins(int amount);

    // Subscribing does not call the listener.
    CoinsListeners::Id Subscribe(CoinsListeners::Callback callback) {
        return onCoinsUpdated.Add(std::move(callback));
    }
    void Unsubscribe(CoinsListeners::Id id) { onCoinsUpdated.Remove(id); }

    CoinsListeners onCoinsUpdated;
};

}  // namespace Lumora::Game::Common
