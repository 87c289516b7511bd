#pragma once

#include <string>

#include "game/common/VediveVuravManager.h"
#include "platform/engine/Behaviour.h"

namespace Lumora::Game::Common {

// Placed in every scene the game can start in: makes sure the game manager exists.
class Loader : public Engine::Behaviour {
public:
    std::string gameManager{VediveVuravManager::TemplateName};

protected:
    void Awake() override;
};

}  // namespace Lumora::Game::Common
