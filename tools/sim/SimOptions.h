#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/sim/MoveList.h"

namespace Lumora::Tools::Sim {

enum class OutputFormat { Text, Json };

// When the last move's board is printed: when the board has come to rest, or right after the move's
// first resolution pass, before anything falls.
enum class StopAfter { Settle, Pass };

struct SimOptions {
    std::string levelFile;
    // Empty: the game's own configuration resource.
    std::string configFile;
    std::uint64_t seed = 0;
    OutputFormat format = OutputFormat::Text;
    // Moves, boosters, switches and idle waits, played in this order.
    std::vector<SimAction> actions;
    // The stored stock of each booster named, set before the level is laid out.
    std::map<Game::Common::BoosterType, int> stock;
    StopAfter stopAfter = StopAfter::Settle;
    // Folder of the progress store; empty: a store in memory that is gone when the run ends.
    std::string dataDir;
    // Replay file to record the run to, or to play back (it then holds every other setting).
    std::string recordFile;
    std::string replayFile;
    // Where the scene dump of the end state goes; empty: none.
    std::string dumpSceneFile;
    // Whole levels a seeded bot plays back to back, from the stored next level; 0: play `actions`.
    int autoplayLevels = 0;
};

struct ParsedOptions {
    std::optional<SimOptions> options;
    bool helpRequested = false;
    // Why the command line was refused; empty otherwise.
    std::string error;
};

// The arguments after the program name.
ParsedOptions ParseSimOptions(std::span<const std::string_view> args);
// The synopsis line, and the full help.
std::string SimSynopsis();
std::string SimUsage();

}  // namespace Lumora::Tools::Sim
