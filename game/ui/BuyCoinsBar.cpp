/*
 * Keeps a coin label in step with the wallet. Start shows the stored number first, so the label is
 * filled even without a wallet, and then subscribes to its updates; OnDestroy ends the
 * subscription.
 */
#include "game/ui/BuyCoinsBar.h"

#include "core/StringUtils.h"
#include "game/common/ProgressKeys.h"
#include "game/common/VediveVuravManager.h"

namespace Lumora::Game::UI {

namespace {

Common::CoinsSystem* Wallet() {
    Common::VediveVuravManager* manager = Common::VediveVuravManager::instance;
    return manager ? manager->coinsSystem : nullptr;
}

}  // namespace

void BuyCoinsBar::Start() {
    OnCoinsChanged(Common::LivesKeys::NumCoins.Get());
    if (Common::CoinsSystem* wallet = Wallet()) {
        Engine::Ref<BuyCoinsBar> self(this);
        subscription_ = wallet->Subscribe([self](int total) {
            if (BuyCoinsBar* bar = self.get()) bar->OnCoinsChanged(total);
        });
    }
}

void BuyCoinsBar::OnDestroy() {
    // The wallet is looked up again because its manager may be gone by now; an id of 0 means
    // nothing was subscribed.
    if (Common::CoinsSystem* wallet = Wallet(); wallet && subscription_) wallet->Unsubscribe(subscription_);
    subscription_ = 0;
}

void BuyCoinsBar::OnCoinsChanged(int total) {
    if (numCoinsText) numCoinsText->text = Core::StringUtils::FormatGrouped(total);
}

}  // namespace Lumora::Game::UI
