#pragma once

#include <map>

#include "game/common/Level.h"
#include "game/common/LevelEnums.h"
#include "platform/engine/Behaviour.h"

namespace Lumora::Game::UI {

// The in-game booster buttons. Until the buttons exist it keeps which boosters the level offers.
class BoosterBar : public Engine::Behaviour {
public:
    void SetData(const Common::Level& level);

    // Every booster type, true where the level offers it.
    const std::map<Common::BoosterType, bool>& offered() const { return offered_; }

private:
    std::map<Common::BoosterType, bool> offered_;
};

}  // namespace Lumora::Game::UI
