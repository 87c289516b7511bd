/*
 * Shows the player's lives and offers two ways to get more: a refill paid in coins and a single
 * life for a video. On opening it subscribes to LivesSystem, whose callbacks then keep the
 * countdown text and the heart icons up to date until OnDestroy unsubscribes. The stored life
 * count is the shared state, and the maximum and the refill price come from the game
 * configuration. Reaching the maximum turns the refill button off.
 */
#include "game/popups/BuyLivesPopup.h"

#include <algorithm>

#include "core/BaseScene.h"
#include "core/SoundManager.h"
#include "game/common/ProgressKeys.h"
#include "game/common/VediveVuravManager.h"
#include "game/ui/VideoOffer.h"
#include "platform/locale/Localization.h"

namespace Lumora::Game::Popups {

using Common::LivesSystem;

namespace {

const Common::GameConfiguration* Config() {
    const Common::VediveVuravManager* manager = Common::VediveVuravManager::instance;
    return manager ? &manager->gameConfig : nullptr;
}

// Without a manager the maximum is 0, so any count of 0 or more reads as full: the refill is
// disabled and the video reward is refused.
int MaxLives() {
    const Common::GameConfiguration* config = Config();
    return config ? config->maxLives : 0;
}

void PlaySound(std::string_view name) {
    if (Core::SoundManager* sound = Core::SoundManager::instance.get()) sound->PlaySound(name);
}

}  // namespace

void BuyLivesPopup::OnCreated() {
    instance = Engine::Ref<BuyLivesPopup>(this);
}

void BuyLivesPopup::OnOpened() {
    // A life for a video only while a life is missing.
    if (auto* offer = gameObject().GetComponent<UI::VideoOffer>())
        offer->offered = [] { return Common::LivesKeys::NumLives.Get() < MaxLives(); };
    if (LivesSystem* system = LivesSystem::instance) {
        // The callbacks hold a Ref and test it on each call, so a call that comes after the popup
        // is gone does nothing.
        Engine::Ref<BuyLivesPopup> self(this);
        subscription_ = system->Subscribe(
            [self](LivesSystem::Seconds timeLeft, int lives) {
                if (BuyLivesPopup* popup = self.get()) popup->OnLivesCountdownUpdated(timeLeft, lives);
            },
            [self](int lives) {
                if (BuyLivesPopup* popup = self.get()) popup->OnLivesCountdownFinished(lives);
            });
        subscribed_ = true;
    }
    // The icons are filled here from the stored count, without waiting for the first countdown
    // callback.
    const int lives = Common::LivesKeys::NumLives.Get();
    if (lives >= MaxLives()) DisableRefillButton();
    UpdateLifeSprites(lives);
    if (refillCostText) {
        const Common::GameConfiguration* config = Config();
        refillCostText->text = std::to_string(config ? config->livesRefillCost : 0);
    }
}

void BuyLivesPopup::OnDestroy() {
    // The flag keeps a popup that never subscribed from passing on an unset subscription, and the
    // instance test covers a LivesSystem that has already gone.
    if (subscribed_ && LivesSystem::instance) LivesSystem::instance->Unsubscribe(subscription_);
    subscribed_ = false;
}

void BuyLivesPopup::UpdateLifeSprites(int lives) {
    // The smallest of the three bounds the loop: 7 lives with 5 icons fill 5, and 3 lives fill 3.
    // A negative count fills none.
    const int filled = std::min({lives, kLifeIcons, static_cast<int>(lifeImages.size())});
    for (int i = 0; i < filled; ++i) {
        if (Engine::Image* icon = lifeImages[static_cast<std::size_t>(i)].get()) icon->sprite = lifeSprite;
    }
    if (std::min(lives, kLifeIcons) == MaxLives()) {
        DisableRefillButton();
    }
}

void BuyLivesPopup::DisableRefillButton() {
    if (refillButtonImage) refillButtonImage->sprite = refillButtonDisabledSprite;
    if (refillButton) refillButton->interactable = false;
}

void BuyLivesPopup::OnLivesCountdownUpdated(std::chrono::seconds timeLeft, int lives) {
    if (timeToNextLifeText) timeToNextLifeText->text = LivesSystem::CountdownText(timeLeft);
    UpdateLifeSprites(lives);
}

void BuyLivesPopup::OnLivesCountdownFinished(int lives) {
    if (timeToNextLifeText) timeToNextLifeText->text = Platform::Locale::Text(LivesSystem::FullText);
    UpdateLifeSprites(lives);
}

void BuyLivesPopup::OnRefillButtonPressed() {
    const Common::GameConfiguration* config = Config();
    LivesSystem* system = LivesSystem::instance;
    if (!config || !system) return;
    // Coins equal to the price are enough. Too few close the popup, through the scene when there
    // is one, and leave the lives alone.
    if (Common::LivesKeys::NumCoins.Get() < config->livesRefillCost) {
        if (Core::BaseScene* scene = parentScene.get()) {
            scene->CloseCurrentPopup();
        } else {
            Close();
        }
        PlaySound("Button");
        return;
    }
    system->RefillLives();
    if (Engine::ParticleSystem* particles = lifeParticles.get()) particles->Play();
    PlaySound("BuyPopButton");
    DisableRefillButton();
}

void BuyLivesPopup::OnCloseButtonPressed() {
    Close();
}

void BuyLivesPopup::WatchAVideoToEarnaLifeBtnClicked() {
    const int maxLives = MaxLives();
    if (Common::LivesKeys::NumLives.Get() >= maxLives) return;
    Common::LivesKeys::NumLives.Add(1);
    if (Engine::ParticleSystem* particles = lifeParticles.get()) particles->Play();
    PlaySound("BuyPopButton");
    // Tested again after the life is added: with a maximum of 5, going from 4 to 5 stops the
    // countdown, while going from 3 to 4 lets it run.
    if (Common::LivesKeys::NumLives.Get() == maxLives) {
        if (LivesSystem* system = LivesSystem::instance) system->StopCountdown();
    }
}

}  // namespace Lumora::Game::Popups
