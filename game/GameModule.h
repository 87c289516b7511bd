#pragma once

#include <string>

#include "platform/engine/Engine.h"

namespace Lumora::Game {

// The match-3 game's templates and popups: board pieces and effects, the game manager, and the
// popups of the level scene.
void RegisterGameModule(Engine::Engine& engine);

// Chooses the level the level scene plays, as the command line names it: a level number, played as if
// picked on the map, or a level file, played as the number of its id. False, with `error` saying why,
// for a number without a level or a file that cannot be read as one.
bool ChooseLevel(const std::string& level, std::string& error);

}  // namespace Lumora::Game
