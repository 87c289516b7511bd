#pragma once

#include <string>
#include <string_view>

#include "core/AnimatedButton.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace Lumora::Game::UI {

// The play screen's look: a few colours and builders shared by the HUD and its popups. Positions and
// sizes are canvas units relative to the parent's centre, as the framework's own builders take them.
namespace Palette {
inline constexpr Engine::Color kInk{1, 1, 1, 1};
inline constexpr Engine::Color kGold{1.0f, 0.84f, 0.3f, 1};
inline constexpr Engine::Color kPlum{0.3f, 0.12f, 0.38f, 1};
inline constexpr Engine::Color kShade{0.1f, 0.04f, 0.16f, 0.72f};
}  // namespace Palette

// The pill buttons of the shared art.
namespace Pills {
inline constexpr std::string_view kGreen = "UI/Button";
inline constexpr std::string_view kBlue = "UI/ButtonBlue";
inline constexpr std::string_view kRed = "UI/ButtonRed";
inline constexpr std::string_view kGrey = "UI/ButtonGrey";
}  // namespace Pills

// An empty rectangle to group widgets under.
Engine::GameObject& MakeGroup(Engine::GameObject* parent, const char* name, Engine::Vec2 position,
                              Engine::Vec2 size);
Engine::Image& MakeImage(Engine::GameObject* parent, const char* name, Engine::Vec2 position,
                         Engine::Vec2 size, std::string_view sprite,
                         Engine::Color color = Engine::Color::White());
// A label that shows a number or other text the code sets.
Engine::Text& MakeText(Engine::GameObject* parent, const char* name, Engine::Vec2 position, Engine::Vec2 size,
                       float fontSize, std::string text, Engine::Color color = Palette::kInk);
// A label on the word `wordId` of the localisation table, following the language.
Engine::Text& MakeWord(Engine::GameObject* parent, const char* name, Engine::Vec2 position, Engine::Vec2 size,
                       float fontSize, std::string_view wordId, Engine::Color color = Palette::kInk);
// A pill button with a localised label; every press plays the "Button" sound.
Core::AnimatedButton& MakePill(Engine::GameObject* parent, const char* name, Engine::Vec2 position,
                               Engine::Vec2 size, std::string_view sprite, std::string_view wordId);
// A round button showing a picture, with the same press sound.
Core::AnimatedButton& MakeIconButton(Engine::GameObject* parent, const char* name, Engine::Vec2 position,
                                     Engine::Vec2 size, std::string_view sprite);
// A popup: a root over the whole screen that dims what is behind and catches its touches, and on it
// the purple panel with the gold rim, opening with the "Open" animation. The popup's behaviour goes on
// the root, its widgets on the panel.
struct PopupFrame {
    Engine::GameObject& root;
    Engine::GameObject& panel;
};
PopupFrame MakePopupPanel(Engine::GameObject* parent, const char* name, Engine::Vec2 size);

// The word of the table in the current language.
const std::string& Word(std::string_view wordId);
// Whole numbers with thousands grouped: 12,345.
std::string GroupDigits(long long value);

}  // namespace Lumora::Game::UI
