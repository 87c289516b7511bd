#pragma once

#include "platform/engine/Engine.h"

namespace Lumora::Game {

// The match-3 game's templates and popups: board pieces and effects, the game manager, and the
// popups of the level scene.
void RegisterGameModule(Engine::Engine& engine);

}  // namespace Lumora::Game
