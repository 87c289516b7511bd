#pragma once

#include <string_view>

namespace Lumora::Core {

// Stored switches for effects and music: 1 on, 0 off.
inline constexpr std::string_view kSoundEnabledKey = "sound_enabled";
inline constexpr std::string_view kMusicEnabledKey = "music_enabled";

}  // namespace Lumora::Core
