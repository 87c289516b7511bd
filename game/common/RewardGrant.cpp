/*
 * Turns a reward into changes of the stored progress: coins go through GiveCoins, lives through
 * the lives system, boosters straight into their counters. The returned item can differ from the
 * requested one in type and amount, so a screen has to show the result and not the argument.
 */
#include "game/common/RewardGrant.h"

#include <algorithm>

#include "game/common/CoinsSystem.h"
#include "game/common/LivesSystem.h"
#include "game/common/ProgressKeys.h"
#include "game/common/VediveVuravManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Store.h"

namespace Lumora::Game::Common {

namespace {

void GiveCoins(VediveVuravManager& manager, int amount) {
    if (manager.coinsSystem) {
        manager.coinsSystem->BuyCoins(amount);
    } else {
        // Without a coins system the wallet key is raised directly, so the coins still arrive.
        LivesKeys::NumCoins.Add(amount);
    }
}

}  // namespace

RewardItem GrantReward(const RewardItem& item) {
    VediveVuravManager* manager = VediveVuravManager::instance;
    if (!manager) {
        Engine::Log::Warning("Reward not given: no game manager");
        return {item.type, 0};
    }
    if (item.amount < 0) return {item.type, 0};
    // Lives until the function returns, so the writes of every branch below fall within it.
    const Engine::Store::Batch batch;
    switch (item.type) {
        case DailyBonusType::Coins1:
        case DailyBonusType::Coins2:
        case DailyBonusType::Coins3:
        case DailyBonusType::Coins4:
        case DailyBonusType::Coins5:
        case DailyBonusType::Coins6:
            GiveCoins(*manager, item.amount);
            break;
        case DailyBonusType::Lives:
            if (LivesKeys::NumLives.Get() < manager->gameConfig.maxLives && manager->livesSystem) {
                manager->livesSystem->GiveFullLives();
            } else {
                // The item's own amount plays no part here: with lives full and a refill cost of
                // 100, the answer is Coins1 with 100. A negative cost counts as 0.
                const int coins = std::max(0, manager->gameConfig.livesRefillCost);
                GiveCoins(*manager, coins);
                return {DailyBonusType::Coins1, coins};
            }
            break;
        case DailyBonusType::Lollipop:
            BoosterKeys::NumBoosters(BoosterType::Lollipop).Add(item.amount);
            break;
        case DailyBonusType::Bomb:
            BoosterKeys::NumBoosters(BoosterType::Bomb).Add(item.amount);
            break;
        case DailyBonusType::Switch:
            BoosterKeys::NumBoosters(BoosterType::Switch).Add(item.amount);
            break;
        case DailyBonusType::ColorBomb:
            BoosterKeys::NumBoosters(BoosterType::ColorBomb).Add(item.amount);
            break;
    }
    return item;
}

}  // namespace Lumora::Game::Common
