#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "game/common/LevelEnums.h"
#include "game/scenes/BoardAssembly.h"
#include "tools/sim/SimOptions.h"

namespace Lumora::Platform {
class HeadlessHost;
}

namespace Lumora::Tools::Sim {

// A level scene laid out headless as a level start lays it out.
struct SimLevelScene {
    Game::Scenes::BoardAssembly assembly;
    // False when the level or the configuration failed to load; the board has logged why.
    bool loaded = false;
    // False when it was the configuration: then no level could have loaded.
    bool configurationLoaded = false;
};

// Which level to lay out, and what the player owns when it starts.
struct SimLevelSource {
    // A level file on disk; empty: the resource "Levels/" + levelNumber.
    std::string levelFile;
    int levelNumber = 0;
    // Empty: the game's own configuration resource.
    std::string configFile;
    // Stored stock of each booster named, set before the booster bar reads it.
    std::map<Game::Common::BoosterType, int> stock;
    // Reseeds the random numbers just before the pools fill and the level is laid out.
    std::optional<std::uint64_t> seed;
};

// What every level scene of a host plays through, once per host: quiet frames skipped, the templates
// of the framework, the board and its regeneration popup, and the sound manager.
void PrepareSimHost(Platform::HeadlessHost& host);

// Builds the level scene in the active scene of a prepared host and loads the level. The store and
// the resource root must be set first.
SimLevelScene BuildSimLevelScene(const SimLevelSource& source);

// Prepares the host and builds the level scene of `options` (level and configuration files, booster
// stock, seed).
SimLevelScene SetUpSimLevelScene(Platform::HeadlessHost& host, const SimOptions& options);

}  // namespace Lumora::Tools::Sim
