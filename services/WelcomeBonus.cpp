/*
 * Pays a one-time coin gift and then leaves for the next scene. Both buttons pay through Grant,
 * which a stored flag limits to one payment, and both end in DisablePopup, which leaving_ limits
 * to one run. Take gets there by a timer, OK directly. The configuration is read again at each
 * stage, so values that change while the page is open still count.
 */
#include "services/WelcomeBonus.h"

#include "core/SoundManager.h"
#include "core/ToastMessage.h"
#include "core/Transition.h"
#include "game/common/GameEnums.h"
#include "game/common/ProgressKeys.h"
#include "game/ui/PlayWidgets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "services/TOBUConfigs.h"

namespace Lumora::Services {

namespace {

constexpr float kSceneFade = 0.6f;

}  // namespace

bool WelcomeBonus::Due() {
    return !Game::Common::RewardKeys::WelcomeBonus.Get();
}

void WelcomeBonus::FollowConfiguration() {
    const TOBUConfigs* configs = TOBUConfigs::instance.get();
    if (!configs) return;
    welcomeBonusAmount = configs->WelcomeBonus;
    nextSceneName = configs->NextSceneName;
    // Unlike the amount and the scene name, an unset loading page does not replace the one already
    // held.
    if (configs->loadingPage) loadingPage = configs->loadingPage;
}

void WelcomeBonus::OnEnable() {
    FollowConfiguration();
    if (Engine::Text* label = amountText.get()) label->text = std::to_string(welcomeBonusAmount);
}

bool WelcomeBonus::Grant() {
    if (!Due()) return false;
    FollowConfiguration();
    // Stored along with the payment, so Due turns false and a second press pays nothing.
    Game::Common::RewardKeys::WelcomeBonus.Set(true);
    Game::Common::GameEnums::TotalCoins.Add(welcomeBonusAmount);
    granted_ = true;
    return true;
}

void WelcomeBonus::TakeBounusBtn() {
    if (leaving_ || !Grant()) return;
    if (Core::SoundManager* sound = Core::SoundManager::instance.get()) sound->PlaySound("CoinsPopButton");
    if (Engine::ParticleSystem* particles = coinParticles.get()) {
        particles->gameObject().SetActive(true);
        particles->Play();
    }
    Invoke(
        "DisablePopup", [this] { DisablePopup(); }, kDisableDelay);
}

void WelcomeBonus::OkaybtnClicked() {
    if (leaving_) return;
    // The result does not matter here: after Take it is false and pays nothing, but the page must
    // still close.
    Grant();
    DisablePopup();
}

void WelcomeBonus::DisablePopup() {
    // Take's timer and a press of OK meanwhile lead here once.
    if (leaving_) return;
    leaving_ = true;
    // When OK comes first, Take's timer may still be pending.
    CancelInvoke("DisablePopup");
    FollowConfiguration();
    gameObject().SetActive(false);
    if (Engine::GameObject* loading = loadingPage.get()) loading->SetActive(true);
    if (!nextSceneName.empty() && Engine::Engine::Get().HasScene(nextSceneName))
        Core::Transition::LoadLevel(nextSceneName, kSceneFade, Engine::Color::Black());
    else
        Engine::Log::Warning("Welcome gift: no scene named " + nextSceneName + " to go on to");
    // Shown only if this page itself paid the gift.
    if (granted_)
        Core::ToastMessage::Show(std::to_string(welcomeBonusAmount) + Game::UI::Word("rewards.coinsAdded"));
}

}  // namespace Lumora::Services
