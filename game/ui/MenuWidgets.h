#pragma once

#include <string>

#include "core/AnimatedButton.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace Lumora::Game::UI {

// The menu screens' builders beside the shared ones of MapWidgets.h.
namespace MenuWidgets {

// A rectangle over the whole parent.
Engine::GameObject& MakeStretched(Engine::GameObject* parent, const char* name);
// A round icon button; the icon is the button's first child ("Icon"), so a SpriteSwapper can sit on it.
Core::AnimatedButton& MakeIconButton(Engine::GameObject* parent, const char* name, Engine::Vec2 position,
                                     float size, std::string iconSprite);

}  // namespace MenuWidgets

}  // namespace Lumora::Game::UI
