#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "platform/engine/AudioClip.h"

namespace Lumora::Core {

// Every effect the game plays or stops by name.
inline constexpr std::array<std::string_view, 22> kEffectNames = {
    "Button",
    "CoinsPopButton",
    "BuyPopButton",
    "CandyMatch",
    "CandyFalling",
    "ColorBomb",
    "LineVerticalHorizontal",
    "CandyWrap",
    "BoosterAward",
    "Collectable",
    "Honey",
    "Syrup",
    "Ice",
    "Chocolate",
    "Marshmallow",
    "ChocolateExpand",
    "Error",
    "ComplimentText",
    "ReachedGoal",
    "StarProgressBar",
    "Rain",
    "WheelTick",
};

// The win popup's looping flute tune.
inline constexpr std::string_view kFluteMusic = "FluteMusic";

// Menu and in-level tracks, paired by index.
inline constexpr int kMusicPairs = 3;
inline constexpr std::array<std::string_view, kMusicPairs> kMenuMusicNames = {"MenuMusic1", "MenuMusic2",
                                                                              "MenuMusic3"};
inline constexpr std::array<std::string_view, kMusicPairs> kIngameMusicNames = {
    "IngameMusic1", "IngameMusic2", "IngameMusic3"};

// Registers every clip above in the engine's clip catalogue. Nothing is synthesised here: each clip
// is described when first requested and rendered only by a backend that plays it.
void RegisterGameSounds();

// The clips by name, in the orders above (registers them first when needed).
std::vector<Engine::AudioClipPtr> EffectClips();
std::vector<Engine::AudioClipPtr> MenuMusicClips();
std::vector<Engine::AudioClipPtr> IngameMusicClips();

}  // namespace Lumora::Core
