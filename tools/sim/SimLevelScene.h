#pragma once

#include "game/common/BoardAssembly.h"
#include "tools/sim/SimOptions.h"

namespace Lumora::Platform {
class HeadlessHost;
}

namespace Lumora::Tools::Sim {

// A level scene laid out headless as a level start lays it out.
struct SimLevelScene {
    Game::Common::BoardAssembly assembly;
    // False when the level or the configuration failed to load; the board has logged why.
    bool loaded = false;
};

// Builds the level scene of `options` (level and configuration files, booster stock, seed) in the
// host's engine, with quiet frames skipped, and loads the level. The store and the resource root must
// be set first.
SimLevelScene SetUpSimLevelScene(Platform::HeadlessHost& host, const SimOptions& options);

}  // namespace Lumora::Tools::Sim
