/*
 * Sells one pack of the booster whose in-level button opened the popup. SetBooster has to run
 * before a purchase: it stores the button and its booster type, and fills the picture and texts
 * from the offer table and the game configuration. A press on buy reads the price and pack size
 * from that configuration again, closes the popup, then takes the coins and stores the new count
 * in one batch. The button is handed that count, so it need not read the store.
 */
#include "game/popups/BuyBoostersPopup.h"

#include <array>
#include <string_view>

#include "core/SoundManager.h"
#include "game/common/CoinsSystem.h"
#include "game/common/ProgressKeys.h"
#include "game/common/VediveVuravManager.h"
#include "game/scenes/GameScene.h"
#include "game/ui/BoosterBar.h"
#include "platform/engine/Store.h"
#include "platform/locale/Localization.h"

namespace Lumora::Game::Popups {

using Common::BoosterType;

namespace {

struct BoosterOffer {
    // A pointer to a member rather than a copied string, so a sprite name changed on a popup
    // instance is the one shown.
    std::string BuyBoostersPopup::*sprite;
    std::string_view name;
    std::string_view description;  // word id
};

// In booster type order.
constexpr std::array<BoosterOffer, 4> kOffers{{
    {&BuyBoostersPopup::lollipopSprite, "Mace", "MaceDescription"},
    {&BuyBoostersPopup::bombSprite, "Bomb", "BombDescription"},
    {&BuyBoostersPopup::switchSprite, "Swap", "SwapDescription"},
    {&BuyBoostersPopup::colorBombSprite, "Color bomb", "ColorBombDescription"},
}};

// A type missing from the table counts as 0, where operator[] could not be used on a const map.
int Entry(const std::map<BoosterType, std::int32_t>& table, BoosterType type) {
    const auto it = table.find(type);
    return it == table.end() ? 0 : it->second;
}

void PlaySound(std::string_view name) {
    if (Core::SoundManager* sound = Core::SoundManager::instance.get()) sound->PlaySound(name);
}

}  // namespace

void BuyBoostersPopup::OnOpened() {
    if (numCoinsText) numCoinsText->text = std::to_string(Common::LivesKeys::NumCoins.Get());
}

void BuyBoostersPopup::SetBooster(UI::BuyBoosterButton& button) {
    buyButton = Engine::Ref<UI::BuyBoosterButton>(&button);
    boosterType_ = button.boosterType;
    const auto index = static_cast<std::size_t>(boosterType_);
    // The enum value is the index into the offers, so a type beyond the four entries leaves the
    // texts and picture as they were.
    if (index >= kOffers.size()) return;
    const BoosterOffer& offer = kOffers[index];
    if (boosterImage) {
        boosterImage->sprite = this->*offer.sprite;
        boosterImage->SetNativeSize();
    }
    if (boosterNameText) boosterNameText->text = Platform::Locale::Text(offer.name);
    if (boosterDescriptionText) boosterDescriptionText->text = Platform::Locale::Text(offer.description);
    if (const Common::VediveVuravManager* manager = Common::VediveVuravManager::instance) {
        const Common::GameConfiguration& config = manager->gameConfig;
        if (boosterAmountText)
            boosterAmountText->text = std::to_string(Entry(config.ingameBoosterAmount, boosterType_));
        if (boosterCostText)
            boosterCostText->text = std::to_string(Entry(config.ingameBoosterCost, boosterType_));
    }
}

void BuyBoostersPopup::OnBuyButtonPressed() {
    const Common::IntKey key = Common::BoosterKeys::NumBoosters(boosterType_);
    const int owned = key.Get();
    // The scene is only tested, never used: the cast gives null when the parent is not a
    // GameScene, and the purchase stops below.
    auto* level = dynamic_cast<Scenes::GameScene*>(parentScene.get());
    Close();
    Common::VediveVuravManager* manager = Common::VediveVuravManager::instance;
    if (!level || !manager || !manager->coinsSystem) return;
    const int cost = Entry(manager->gameConfig.ingameBoosterCost, boosterType_);
    // Strictly greater, so a price of 100 can be paid with exactly 100 coins and leaves 0.
    if (cost > Common::LivesKeys::NumCoins.Get()) {
        PlaySound("Button");
        return;
    }
    // The pack is added to the count read at the start: 2 owned and a pack of 3 store 5.
    const int bought = owned + Entry(manager->gameConfig.ingameBoosterAmount, boosterType_);
    {
        // The price and the pack land together, so a crash cannot keep one without the other.
        const Engine::Store::Batch batch;
        manager->coinsSystem->SpendCoins(cost);
        key.Set(bought);
    }
    if (Engine::ParticleSystem* particles = coinParticles.get()) particles->Play();
    PlaySound("CoinsPopButton");
    if (UI::BuyBoosterButton* button = buyButton.get()) button->UpdateAmount(bought);
}

void BuyBoostersPopup::OnCloseButtonPressed() {
    Close();
}

}  // namespace Lumora::Game::Popups
