#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/MemoryStore.h"
#include "platform/headless/HeadlessHost.h"
#include "tools/sim/SimLevelScene.h"

namespace Lumora::Game::Common {
class GameBoard;
}

namespace Lumora::Tools::Levels {

// Lays levels out one after another on a headless host, each in a fresh scene as a level start does
// and against a fresh store in memory, so no play leans on what an earlier one left. The resource root
// must be set first.
class LevelStage {
public:
    LevelStage();
    ~LevelStage();
    LevelStage(const LevelStage&) = delete;
    LevelStage& operator=(const LevelStage&) = delete;

    // The level file laid out with the seed; `loaded` false (and the board's loadError) when it failed.
    Sim::SimLevelScene LayOut(const std::string& file, int number, std::uint64_t seed);
    // The board of the last layout laid out afresh with another seed, as a restart does.
    bool LayOutAgain(Game::Common::GameBoard& board, std::uint64_t seed);
    Platform::HeadlessHost& host() { return host_; }

private:
    Platform::HeadlessHost host_;
    std::unique_ptr<Engine::MemoryStore> store_;
};

}  // namespace Lumora::Tools::Levels
