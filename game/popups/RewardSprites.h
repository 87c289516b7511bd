#pragma once

#include <array>
#include <string>
#include <string_view>

#include "game/common/RewardItem.h"

namespace Lumora::Game::Popups {

// The picture of each kind of reward, in `DailyBonusType` order: coin piles that grow with the
// reward's size, a heart for lives, the boosters' own pictures.
inline constexpr std::array<std::string_view, 11> kRewardSprites = {
    "UI/Coins1", "UI/Coins2",     "UI/Coins3",     "UI/Coins4",       "UI/Coins5",         "UI/Coins6",
    "UI/Heart",  "Boosters/Mace", "Boosters/Bomb", "Boosters/Switch", "Boosters/ColorBomb"};
static_assert(kRewardSprites.size() == Common::EnumInfo<Common::DailyBonusType>::names.size(),
              "one picture for each kind of reward");

using RewardSpriteTable = std::array<std::string, kRewardSprites.size()>;

inline RewardSpriteTable DefaultRewardSprites() {
    RewardSpriteTable sprites;
    for (std::size_t i = 0; i < sprites.size(); ++i) sprites[i] = kRewardSprites[i];
    return sprites;
}

// The entry of `sprites` for the reward type; empty for a type out of range.
inline const std::string& RewardSprite(const RewardSpriteTable& sprites, Common::DailyBonusType type) {
    static const std::string none;
    const auto index = static_cast<std::size_t>(type);
    return index < sprites.size() ? sprites[index] : none;
}

}  // namespace Lumora::Game::Popups
