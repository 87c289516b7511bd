#pragma once

#include <ostream>

#include "tools/sim/SimOptions.h"

namespace Lumora::Tools::Sim {

inline constexpr int kExitSuccess = 0;
// A file named by --record or --dump-scene could not be written.
inline constexpr int kExitFileFailure = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitLoadFailure = 3;
// The board broke one of its rules after a move, or never came to rest.
inline constexpr int kExitRuleBroken = 4;
// A replay's players did not meet the recorded input on the recorded frames.
inline constexpr int kExitReplayDiverged = 5;
// The store in --data-dir did not keep every write of the run (disk full, read-only, locked to the end,
// or a folder that cannot be made); the lines printed give what it holds.
inline constexpr int kExitProgressNotSaved = 6;

// Sets the level up on a headless board as a level start does, plays the moves and prints the board;
// returns the exit status. With a replay file, its settings and store replace the command line's.
// `resourceRoot` is the folder of the game's packaged resources.
int RunSim(const SimOptions& commandLine, const std::string& resourceRoot, std::ostream& out,
           std::ostream& err);

}  // namespace Lumora::Tools::Sim
