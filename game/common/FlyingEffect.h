#pragma once

#include <string_view>

#include "platform/engine/Engine.h"

namespace Lumora::Game::Common {

// The board's flying effect (its remainingMovesObj): a glowing star whose first child trails sparks.
// The colour bomb's beam flies it to every candy it strikes, the end-of-level award from the moves
// display to each candy it converts.
inline constexpr std::string_view kFlyingEffectTemplate = "Fx/FlyingEffect";

void RegisterFlyingEffect(Engine::Engine& engine);

}  // namespace Lumora::Game::Common
