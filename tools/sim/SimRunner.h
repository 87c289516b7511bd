#pragma once

#include <ostream>

#include "tools/sim/SimOptions.h"

namespace Lumora::Tools::Sim {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitLoadFailure = 3;
// The board broke one of its rules after a move, or never came to rest.
inline constexpr int kExitRuleBroken = 4;

// Sets the level up on a headless board as a level start does, plays the moves and prints the board;
// returns the exit status. `resourceRoot` is the folder of the game's packaged resources.
int RunSim(const SimOptions& options, const std::string& resourceRoot, std::ostream& out, std::ostream& err);

}  // namespace Lumora::Tools::Sim
