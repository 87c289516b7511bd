#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace Lumora::Game::Common {

// Developer panel: buttons in a test scene that hand out lives, coins and boosters.
class DummyScript_TOBU_1 : public Engine::Behaviour {
public:
    void GetUnlimitedLives();
    void GetCoins(int coins);
    // The numbers follow the panel's buttons, not the booster types: 3 and 4 fill types 2 and 3.
    void AddBooster0();
    void AddBooster1();
    void AddBooster3();
    void AddBooster4();
    void ScratchCardBtnClicked();

    // Set in the scene: the scratch card, shown by activating it.
    Engine::Ref<Engine::GameObject> scratchCard;
};

}  // namespace Lumora::Game::Common
