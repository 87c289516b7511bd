#pragma once

#include <string>
#include <string_view>

#include "core/AnimatedButton.h"
#include "game/ui/MapWidgets.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

// What the play screen adds to the shared builders of MapWidgets.h.
namespace Lumora::Game::UI {

namespace Palette {
inline constexpr Engine::Color kInk{1, 1, 1, 1};
inline constexpr Engine::Color kGold = kInkGold;
// Behind the booster prompt.
inline constexpr Engine::Color kShade{0.1f, 0.04f, 0.16f, 0.72f};
}  // namespace Palette

// The pill buttons of the shared art.
namespace Pills {
inline constexpr std::string_view kGreen = "UI/Button";
inline constexpr std::string_view kBlue = "UI/ButtonBlue";
inline constexpr std::string_view kRed = "UI/ButtonRed";
inline constexpr std::string_view kGrey = "UI/ButtonGrey";
}  // namespace Pills

// A pill or picture button (no label for an empty word id) whose every press plays "Button".
Core::AnimatedButton& MakePlayButton(const char* name, Engine::GameObject* parent, std::string sprite,
                                     Engine::Vec2 position, Engine::Vec2 size, std::string_view wordId);
// The label with its first text, and the image tinted: small helpers for builders.
Engine::Text& WithText(Engine::Text& label, std::string text);
Engine::Image& Tinted(Engine::Image& image, Engine::Color color);

enum class ScreenEdge { Bottom, Top, Left, Right };
// Re-anchors an element placed from the middle of the 1080 x 1920 reference screen to `edge`, at the
// distance from it that it has there: a taller, shorter or narrower screen keeps it at that edge
// instead of leaving it where the middle puts it.
Engine::RectTransform& PinToEdge(Engine::RectTransform& rect, ScreenEdge edge);

// The word of the table in the current language.
const std::string& Word(std::string_view wordId);
// The word with its "{0}" replaced by `value`.
std::string FormatWord(std::string_view wordId, std::string_view value);

}  // namespace Lumora::Game::UI
