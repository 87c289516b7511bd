#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/ui/Text.h"

namespace Lumora::Services {

// The one-time gift of coins on the first launch, a page of the start-up flow. Taking it (with the
// coin shower) or pressing OK grants it once, however the two are pressed; then the page goes, the
// loading page shows and the next scene loads.
class WelcomeBonus : public Engine::Behaviour {
public:
    static constexpr double kDisableDelay = 0.7;
    static constexpr int kDefaultAmount = 100;

    // True until the gift was taken.
    static bool Due();

    Engine::Ref<Engine::ParticleSystem> coinParticles;
    // The start-up scene's remote configuration gives the amount, the loading page and the next
    // scene; without one these hold.
    int welcomeBonusAmount = kDefaultAmount;
    std::string nextSceneName = "HomeScene";
    Engine::Ref<Engine::GameObject> loadingPage;
    Engine::Ref<Engine::Text> amountText;

    void TakeBounusBtn();
    void OkaybtnClicked();
    void DisablePopup();

protected:
    void OnEnable() override;

private:
    // False when the gift was already taken.
    bool Grant();

    // Takes what the remote configuration says, when there is one.
    void FollowConfiguration();

    bool granted_ = false;
    bool leaving_ = false;
};

}  // namespace Lumora::Services
