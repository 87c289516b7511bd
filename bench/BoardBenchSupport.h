#pragma once

#include <memory>
#include <string>

#include "game/common/GameBoard.h"
#include "game/scenes/BoardAssembly.h"
#include "platform/headless/HeadlessHost.h"

namespace Lumora::Bench {

// A headless level scene with its pools filled, reading the game's own resources.
class BoardScene {
public:
    BoardScene();
    ~BoardScene();
    BoardScene(const BoardScene&) = delete;
    BoardScene& operator=(const BoardScene&) = delete;

    Game::Common::GameBoard& board() { return *parts_.board; }
    // Lays out the level file; false when it does not load.
    bool Load(const std::string& levelFile);

private:
    std::string previousRoot_;
    Platform::HeadlessHost host_;
    Game::Scenes::BoardAssembly parts_;
};

// The path of a shipped level file.
std::string ShippedLevel(int number);

}  // namespace Lumora::Bench
