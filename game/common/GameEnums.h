#pragma once

#include "game/common/ProgressKeys.h"

namespace Lumora::Game::Common {

// Named wrappers over a few progress keys; each Get/Set goes to the store.
struct GameEnums {
    static inline const IntKey& TotalCoins = RewardKeys::Coins;
    static inline const IntKey& DailyRewardDays = RewardKeys::DailyRewardDays;
    static inline const IntKey& ShowHelp = GiftBoxKeys::ShowHelp;
    static inline const IntKey& MiniGame_Count = GiftBoxKeys::MiniGameCount;
    static inline const IntKey& MiniGame_PullThePin = GiftBoxKeys::PullThePinGames;
    static inline const IntKey& MiniGame_TowerTreasure = GiftBoxKeys::TowerTreasure;
    static inline const IntKey& StoryContentCount = GiftBoxKeys::StoryContent;
    static inline const IntKey& EnterPlayername = ProfileKeys::EnterPlayerName;
};

}  // namespace Lumora::Game::Common
