/*
 * Shows the player's lives and the countdown to the next one, and opens the lives shop. Start
 * draws the stored count and then subscribes to the lives system, whose two callbacks redraw the
 * heart, the number, the countdown text and the button while time runs and once it has finished.
 * OnDestroy ends that subscription.
 */
#include "game/ui/BuyLivesBar.h"

#include "game/common/ProgressKeys.h"
#include "game/common/VediveVuravManager.h"
#include "game/scenes/LevelScene.h"
#include "platform/locale/Localization.h"

namespace Lumora::Game::UI {

using Common::LivesSystem;

int BuyLivesBar::MaxLives() {
    const Common::VediveVuravManager* manager = Common::VediveVuravManager::instance;
    // Without a manager the maximum is 0, so a press with any count from 0 up stops at the check
    // in OnBuyButtonPressed.
    return manager ? manager->gameConfig.maxLives : 0;
}

void BuyLivesBar::Awake() {
    instance = Engine::Ref<BuyLivesBar>(this);
}

void BuyLivesBar::Start() {
    const int lives = Common::LivesKeys::NumLives.Get();
    if (numLivesText) numLivesText->text = std::to_string(lives);
    if (buttonImage) buttonImage->sprite = lives == MaxLives() ? disabledButtonSprite : enabledButtonSprite;
    LivesSystem* system = LivesSystem::instance;
    if (!system) return;
    Engine::Ref<BuyLivesBar> self(this);
    // Both callbacks go through a Ref, so one that arrives after this bar is destroyed does
    // nothing.
    subscription_ = system->Subscribe(
        [self](LivesSystem::Seconds timeLeft, int lives) {
            if (BuyLivesBar* bar = self.get()) bar->OnCountdownUpdated(timeLeft, lives);
        },
        [self](int lives) {
            if (BuyLivesBar* bar = self.get()) bar->OnCountdownFinished(lives);
        });
    // Set only after a real subscription; OnDestroy relies on it, as Start may have returned early
    // without a lives system.
    subscribed_ = true;
}

void BuyLivesBar::OnDestroy() {
    if (subscribed_ && LivesSystem::instance) LivesSystem::instance->Unsubscribe(subscription_);
    subscribed_ = false;
}

void BuyLivesBar::ShowLives(int lives) {
    if (numLivesText) numLivesText->text = std::to_string(lives);
    // The empty heart stands for exactly 0 lives; one life already brings back the full heart.
    if (lifeImage) lifeImage->sprite = lives == 0 ? disabledLifeSprite : enabledLifeSprite;
}

void BuyLivesBar::OnCountdownUpdated(std::chrono::seconds timeLeft, int lives) {
    if (timeToNextLifeText) timeToNextLifeText->text = LivesSystem::CountdownText(timeLeft);
    ShowLives(lives);
    if (buttonImage) buttonImage->sprite = lives == MaxLives() ? disabledButtonSprite : enabledButtonSprite;
}

void BuyLivesBar::OnCountdownFinished(int lives) {
    if (timeToNextLifeText) timeToNextLifeText->text = Platform::Locale::Text(LivesSystem::FullText);
    ShowLives(lives);
    if (buttonImage) buttonImage->sprite = disabledButtonSprite;
}

void BuyLivesBar::UpdateTotalLives() {
    // Changes the number alone; the heart, the countdown text and the button stay as they were
    // last set.
    if (numLivesText) numLivesText->text = std::to_string(Common::LivesKeys::NumLives.Get());
}

void BuyLivesBar::OnBuyButtonPressed() {
    // The stored count decides, not the button's picture: with a maximum of 5, a press at 5 lives
    // opens nothing.
    if (Common::LivesKeys::NumLives.Get() >= MaxLives()) return;
    if (Scenes::LevelScene* scene = levelScene.get())
        scene->OpenPopup<Core::Popup>(std::string(Scenes::MapPopups::kBuyLives));
}

}  // namespace Lumora::Game::UI
