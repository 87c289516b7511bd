#pragma once

#include <string_view>

namespace Lumora::Core {

inline constexpr std::string_view kAlertPopupTemplate = "Popups/AlertPopup";
inline constexpr std::string_view kSoundManagerTemplate = "Audio/SoundManager";
inline constexpr std::string_view kBackgroundMusicTemplate = "Audio/BackgroundMusic";

// Effect players the sound manager starts with; the pool grows when more play at once.
inline constexpr int kEffectPlayers = 8;

// Registers the framework's templates with the live engine.
void RegisterCoreTemplates();

// Makes the persistent sound manager and music player unless they already exist. Scenes that
// may be the first one of a run call it from their builders.
void CreateAudioManagers();

}  // namespace Lumora::Core
