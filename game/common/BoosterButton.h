#pragma once

#include "game/common/LevelEnums.h"
#include "platform/engine/Behaviour.h"

namespace Lumora::Game::Common {

// A booster button as the board knows it: which booster it arms, and where a used one's new stock
// shows. The level scene's booster bar makes the real buttons.
class BoosterButton : public Engine::Behaviour {
public:
    BoosterType boosterType = BoosterType::Lollipop;

    virtual void UpdateAmount(int amount) = 0;
};

}  // namespace Lumora::Game::Common
