#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

namespace Lumora::Game::Common {
class GameBoard;
}

namespace Lumora::Game::Scenes {

// The controller of a level in play. Until the play screen exists it counts the end checks the board
// asks for.
class GameScene : public Engine::Behaviour {
public:
    Engine::Ref<Common::GameBoard> gameBoard;

    void CheckEndGame() { ++endChecks_; }

    int endChecks() const { return endChecks_; }

private:
    int endChecks_ = 0;
};

}  // namespace Lumora::Game::Scenes
