#pragma once

#include <string>

#include "game/common/Goal.h"

namespace Lumora::Game::UI {

// The "Game/..." picture that stands for a goal's piece, and the amount it asks for (0 for goals
// without one).
std::string GoalPicture(const Common::Goal& goal);
int GoalAmount(const Common::Goal& goal);

}  // namespace Lumora::Game::UI
