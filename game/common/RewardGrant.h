#pragma once

#include "game/common/RewardItem.h"

namespace Lumora::Game::Common {

// Gives the player a daily-bonus or wheel reward: coins into the wallet, boosters into their stock,
// a life reward fills the lives. A reward never costs anything: with lives already full, a life reward
// pays the price of a refill in coins instead, so it is never worth nothing. A reward of a negative
// amount gives nothing. All of it lands in the store as one change. Answers what was given, for the
// screen that shows it.
RewardItem GrantReward(const RewardItem& item);

}  // namespace Lumora::Game::Common
