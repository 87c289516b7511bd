#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace Lumora::Game::Popups {

// The map's notice that a booster is now available: a panel placed in the scene, hidden until the
// map shows it. It grants nothing; a level's file decides which boosters it offers.
class UnlockBoosterPopup : public Engine::Behaviour {
public:
    std::string lollipopSprite = "Boosters/Mace";
    std::string bombSprite = "Boosters/Bomb";
    std::string switchSprite = "Boosters/Switch";
    std::string colorBombSprite = "Boosters/ColorBomb";
    Engine::Ref<Engine::Text> boosterNameText;
    Engine::Ref<Engine::Text> boosterDescriptionText;
    Engine::Ref<Engine::Image> boosterImage;
    Engine::Ref<Engine::Text> boosterAmountText;

    void ClosePopupBtnClicked();

protected:
    // Fills itself for the booster the map announces and records that the notice was shown.
    void Start() override;
};

}  // namespace Lumora::Game::Popups
