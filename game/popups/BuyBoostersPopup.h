#pragma once

#include <string>

#include "core/Popup.h"
#include "game/common/LevelEnums.h"
#include "platform/engine/Object.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace Lumora::Game::UI {
class BuyBoosterButton;
}

namespace Lumora::Game::Popups {

// The booster shop a level's booster button opens when none of its booster is left: one pack for coins.
class BuyBoostersPopup : public Core::Popup {
public:
    std::string lollipopSprite = "Boosters/Mace";
    std::string bombSprite = "Boosters/Bomb";
    std::string switchSprite = "Boosters/Switch";
    std::string colorBombSprite = "Boosters/ColorBomb";
    Engine::Ref<Engine::Text> boosterNameText;
    Engine::Ref<Engine::Text> boosterDescriptionText;
    Engine::Ref<Engine::Image> boosterImage;
    Engine::Ref<Engine::Text> boosterAmountText;
    Engine::Ref<Engine::Text> boosterCostText;
    Engine::Ref<Engine::Text> numCoinsText;
    Engine::Ref<Engine::ParticleSystem> coinParticles;
    Engine::Ref<UI::BuyBoosterButton> buyButton;

    void SetBooster(UI::BuyBoosterButton& button);
    // Buys one pack when the player has the coins; nothing outside a level.
    void OnBuyButtonPressed();
    void OnCloseButtonPressed();

protected:
    void OnOpened() override;

private:
    Common::BoosterType boosterType_ = Common::BoosterType::Lollipop;
};

}  // namespace Lumora::Game::Popups
