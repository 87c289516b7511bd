#pragma once

#include <string_view>

#include "game/scenes/LevelScene.h"
#include "platform/engine/Engine.h"

namespace Lumora::Services {

// The reward pages, as templates a scene places (each page is switched on and off, outside the
// popup stack), and "RewardsScene", a developer screen that places all four with a button each.
namespace RewardScreens {
inline constexpr std::string_view kDailyBonusCalendar = Game::Scenes::MapPages::kDailyBonusCalendar;
inline constexpr std::string_view kWelcomeBonus = "Rewards/WelcomeBonus";
inline constexpr std::string_view kSocialRewards = Game::Scenes::MapPages::kSocialRewards;
inline constexpr std::string_view kScratchCard = "Rewards/ScratchCard";
inline constexpr std::string_view kScratchMark = "Rewards/ScratchMark";
inline constexpr std::string_view kScene = "RewardsScene";
}  // namespace RewardScreens

void RegisterRewardScreens(Engine::Engine& engine);

}  // namespace Lumora::Services
