#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "game/common/EnumNames.h"

namespace Lumora::Game::Common {

class JsonFields;

// Coin rewards of six sizes, a life, or a booster by its booster name.
enum class DailyBonusType : std::int32_t {
    Coins1 = 0,
    Coins2 = 1,
    Coins3 = 2,
    Coins4 = 3,
    Coins5 = 4,
    Coins6 = 5,
    Lives = 6,
    Lollipop = 7,
    Bomb = 8,
    Switch = 9,
    ColorBomb = 10,
};

template <>
struct EnumInfo<DailyBonusType> {
    static constexpr std::string_view typeName = "DailyBonusType";
    static constexpr std::array<std::string_view, 11> names = {"Coins1", "Coins2", "Coins3",   "Coins4",
                                                               "Coins5", "Coins6", "Lives",    "Lollipop",
                                                               "Bomb",   "Switch", "ColorBomb"};
};

// A kind of reward and how much of it.
struct RewardItem {
    void Describe(JsonFields& fields);

    DailyBonusType type = DailyBonusType::Coins1;
    std::int32_t amount = 0;
};

// The reward of one day of the daily bonus.
struct DailyBonusItem : RewardItem {
    static constexpr std::string_view TypeName = "Lumora.Game.Common.DailyBonusItem";
};

// The prize of one segment of the spin wheel.
struct SpinWheelItem : RewardItem {
    static constexpr std::string_view TypeName = "Lumora.Game.Common.SpinWheelItem";
};

}  // namespace Lumora::Game::Common
