#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "core/AnimatedButton.h"
#include "core/Popup.h"
#include "game/common/LivesSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace Lumora::Game::Popups {

// The lives shop: the lives, the time to the next one, a full refill for coins and a life for a
// rewarded video.
class BuyLivesPopup : public Core::Popup {
public:
    // At most this many life icons are filled.
    static constexpr int kLifeIcons = 5;

    static inline Engine::Ref<BuyLivesPopup> instance;

    std::string lifeSprite = "UI/Heart";
    std::vector<Engine::Ref<Engine::Image>> lifeImages;
    Engine::Ref<Engine::Text> refillCostText;
    Engine::Ref<Engine::Text> timeToNextLifeText;
    Engine::Ref<Engine::ParticleSystem> lifeParticles;
    Engine::Ref<Core::AnimatedButton> refillButton;
    Engine::Ref<Engine::Image> refillButtonImage;
    std::string refillButtonDisabledSprite = "UI/ButtonGrey";
    Engine::Ref<Engine::GameObject> watchVideoBtn;
    Engine::Ref<Engine::Text> watchVideoText;

    void OnRefillButtonPressed();
    void OnCloseButtonPressed();
    // The reward of a completed video: one life, below the maximum.
    void WatchAVideoToEarnaLifeBtnClicked();
    void OnLivesCountdownUpdated(std::chrono::seconds timeLeft, int lives);
    void OnLivesCountdownFinished(int lives);

protected:
    void OnCreated() override;
    void OnOpened() override;
    void OnDestroy() override;

private:
    void UpdateLifeSprites(int lives);
    void DisableRefillButton();

    Common::LivesSystem::Subscription subscription_;
    bool subscribed_ = false;
};

}  // namespace Lumora::Game::Popups
