#pragma once

#include "game/common/CoinsSystem.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Text.h"

namespace Lumora::Game::Scenes {
class LevelScene;
}

namespace Lumora::Game::UI {

// The map's coin counter, with digit grouping, following the wallet.
class BuyCoinsBar : public Engine::Behaviour {
public:
    Engine::Ref<Scenes::LevelScene> levelScene;
    Engine::Ref<Engine::Text> numCoinsText;

    void OnCoinsChanged(int total);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Common::CoinsSystem::CoinsListeners::Id subscription_ = 0;
};

}  // namespace Lumora::Game::UI
