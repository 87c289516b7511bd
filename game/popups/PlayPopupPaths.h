/*
 * Holds the template keys shared by the code that registers the level scene's popups and the code
 * that opens them, so both sides use one spelling.
 */
#pragma once

#include <string_view>

namespace Lumora::Game::Popups {

// Where the level scene's popups are registered.
namespace PlayPopupPaths {
inline constexpr std::string_view kLevelGoals = "Popups/LevelGoalsPopup";
inline constexpr std::string_view kInGameSettings = "Popups/InGameSettingsPopup";
inline constexpr std::string_view kExitGame = "Popups/ExitGamePopup";
inline constexpr std::string_view kSpecialCandiesAward = "Popups/SpecialCandiesAwardPopup";
inline constexpr std::string_view kNoMovesOrTime = "Popups/NoMovesOrTimePopup";
inline constexpr std::string_view kWin = "Popups/WinPopup";
inline constexpr std::string_view kLose = "Popups/LosePopup";
// RegisterPlayPopups adds no template under this key; EndGamePopup opens it when no life is left.
inline constexpr std::string_view kBuyLives = "Popups/BuyLivesPopup";
}  // namespace PlayPopupPaths

}  // namespace Lumora::Game::Popups
