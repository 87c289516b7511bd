#pragma once

#include <string>
#include <string_view>

#include "core/AnimatedButton.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

// Builders for the level map, its bars and its popups, in the shared look: sprite pill buttons, labels
// in DejaVu Sans through the word table, popup frames over a dimmed backdrop. Positions and sizes are
// in canvas units relative to the parent's centre.
namespace Lumora::Game::UI {

inline constexpr Engine::Color kInkPlum{0.29f, 0.12f, 0.42f, 1};
inline constexpr Engine::Color kInkGold{1.0f, 0.88f, 0.45f, 1};

Engine::RectTransform& MakeRect(const char* name, Engine::GameObject* parent, Engine::Vec2 position,
                                Engine::Vec2 size);
Engine::Image& MakeImage(const char* name, Engine::GameObject* parent, std::string sprite,
                         Engine::Vec2 position, Engine::Vec2 size);
// A label that shows the word `wordId` in the current language and follows every change of language.
Engine::Text& MakeWordLabel(const char* name, Engine::GameObject* parent, std::string_view wordId,
                            Engine::Vec2 position, Engine::Vec2 size, float fontSize,
                            Engine::Color color = Engine::Color::White());
// A label whose text the code sets.
Engine::Text& MakeValueLabel(const char* name, Engine::GameObject* parent, Engine::Vec2 position,
                             Engine::Vec2 size, float fontSize, Engine::Color color = Engine::Color::White());
// A pill button showing `sprite` with a word label (none for an empty id).
Core::AnimatedButton& MakePillButton(const char* name, Engine::GameObject* parent, std::string sprite,
                                     Engine::Vec2 position, Engine::Vec2 size, std::string_view wordId);

// A backdrop over the whole screen that dims what lies behind and keeps taps from reaching it.
Engine::Image& MakeDimmedBackdrop(Engine::GameObject* parent);

// Adds the touch sound ("Button") to a button that plays no sound of its own.
Core::AnimatedButton& WithClickSound(Core::AnimatedButton& button);

struct PopupFrame {
    Engine::GameObject* root = nullptr;
    Engine::Text* title = nullptr;
    Core::AnimatedButton* closeButton = nullptr;
};

// The root of a popup template: a purple frame with a gold rim, a title ribbon and a close button,
// over a backdrop that dims the screen behind it. The root carries the CanvasGroup and the Animator
// the popup opens and closes with. Without a word id the code sets the title.
PopupFrame MakePopupFrame(const char* name, Engine::GameObject* parent, Engine::Vec2 size,
                          std::string_view titleWordId);

}  // namespace Lumora::Game::UI
