#pragma once

#include <chrono>
#include <string>

#include "game/common/LivesSystem.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace Lumora::Game::Scenes {
class LevelScene;
}

namespace Lumora::Game::UI {

// The map's lives counter: lives, the time to the next one (or "Full") and a button to the lives shop.
class BuyLivesBar : public Engine::Behaviour {
public:
    static inline Engine::Ref<BuyLivesBar> instance;

    Engine::Ref<Scenes::LevelScene> levelScene;
    std::string enabledLifeSprite = "UI/Heart";
    std::string disabledLifeSprite = "UI/HeartEmpty";
    Engine::Ref<Engine::Image> lifeImage;
    Engine::Ref<Engine::Text> numLivesText;
    Engine::Ref<Engine::Text> timeToNextLifeText;
    Engine::Ref<Engine::Image> buttonImage;
    std::string enabledButtonSprite = "UI/PlusButton";
    std::string disabledButtonSprite = "UI/PlusButtonDisabled";

    void OnBuyButtonPressed();
    // After a direct write of the lives.
    void UpdateTotalLives();
    void OnCountdownUpdated(std::chrono::seconds timeLeft, int lives);
    void OnCountdownFinished(int lives);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ShowLives(int lives);
    static int MaxLives();

    Common::LivesSystem::Subscription subscription_;
    bool subscribed_ = false;
};

}  // namespace Lumora::Game::UI
