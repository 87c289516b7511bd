#pragma once

#include <string>

#include "core/AnimatedButton.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/ui/Text.h"

namespace Lumora::Core {

// Small builders for the framework's own templates and demo scene. Positions and sizes are in
// canvas units relative to the parent's centre.
Engine::Text& MakeLabel(Engine::GameObject* parent, const char* name, Engine::Vec2 position,
                        Engine::Vec2 size, float fontSize, std::string text,
                        Engine::Color color = Engine::Color::Black());

// An image with an AnimatedButton, an animator and a centred white label.
AnimatedButton& MakeAnimatedButton(Engine::GameObject* parent, const char* name, Engine::Vec2 position,
                                   Engine::Vec2 size, Engine::Color color, std::string label);

}  // namespace Lumora::Core
