/*
 * Runs the row of booster buttons in a level: which ones show, where they stand, what count they
 * carry and what a press does. Awake fills the empty places of the array; SetData then takes a
 * level, lines up the buttons it offers and gives them their stored counts. A press reads the
 * stored count afresh and leads to the board or to the shop.
 */
#include "game/ui/BoosterBar.h"

#include <string>

#include "game/common/GameBoard.h"
#include "game/common/ProgressKeys.h"
#include "game/popups/BuyBoostersPopup.h"
#include "game/scenes/GameScene.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/RectTransform.h"

namespace Lumora::Game::UI {

void BuyBoosterButton::UpdateAmount(int amount) {
    // A count below 0 can only come from a damaged store; it is no stock.
    const bool owned = amount > 0;
    // The record is written whether or not the badges exist. A count of 3 gives the text "3"; a
    // count of 0 gives an empty text and the "more" badge.
    shown_.amountGroup = owned;
    shown_.moreGroup = !owned;
    shown_.amountText = owned ? std::to_string(amount) : std::string();
    if (Engine::GameObject* badge = amountGroup.get()) badge->SetActive(owned);
    if (Engine::GameObject* badge = moreGroup.get()) badge->SetActive(!owned);
    if (Engine::Text* text = amountText.get()) text->text = shown_.amountText;
}

void BuyBoosterButton::OnButtonPressed() {
    // A hidden button (a booster the level does not offer) takes no press.
    if (!gameObject().activeInHierarchy()) return;
    Common::GameBoard* board = Common::GameBoard::instance.get();
    if (board && board->currentlyAwarding) return;
    if (Common::BoosterKeys::NumBoosters(boosterType).Get() > 0) {
        if (board) board->RequestBoosterMode(*this);
        // An owned booster does not lead to the shop: without a board the press simply ends here.
        return;
    }
    Scenes::GameScene* scene = gameScene ? gameScene.get() : Scenes::GameScene::instance.get();
    if (!scene) return;
    // The callback holds a Ref, so a button destroyed before it runs is skipped.
    const Engine::Ref<BuyBoosterButton> self(this);
    scene->ShowPopup<Popups::BuyBoostersPopup>(kBuyBoostersPopup, [self](Popups::BuyBoostersPopup& shop) {
        if (BuyBoosterButton* button = self.get()) shop.SetBooster(*button);
    });
}

void BoosterBar::Awake() {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // Buttons set by the scene stay. For an empty place the index becomes the booster type,
        // the same mapping button() relies on.
        if (buttons[i]) continue;
        Engine::GameObject& object = Engine::CreateGameObject("Button" + std::to_string(i + 1));
        object.SetParent(&gameObject(), false);
        BuyBoosterButton& made = object.AddComponent<BuyBoosterButton>();
        made.boosterType = static_cast<Common::BoosterType>(i);
        buttons[i] = &made;
    }
}

BuyBoosterButton* BoosterBar::button(Common::BoosterType type) const {
    const auto index = static_cast<std::size_t>(type);
    return index < buttons.size() ? buttons[index].get() : nullptr;
}

void BoosterBar::SetData(const Common::Level& level) {
    offered_.clear();
    int slot = 0;
    Common::ForEachEnum<Common::BoosterType>([&](Common::BoosterType type) {
        const auto it = level.availableBoosters.find(type);
        const bool offered = it != level.availableBoosters.end() && it->second;
        // Recorded before the button is looked up, so a type without a button is still listed.
        offered_[type] = offered;
        BuyBoosterButton* shown = button(type);
        if (!shown) return;
        shown->gameObject().SetActive(offered);
        if (!offered) return;
        // The slot counts shown buttons, not types, so hidden ones leave no gap: with the first
        // and third types offered, they stand at -430 and -230.
        if (auto* place = shown->gameObject().GetComponent<Engine::RectTransform>())
            place->SetAnchoredPosition({kFirstSlotX + kSlotSpacing * static_cast<float>(slot), 0});
        ++slot;
        shown->UpdateAmount(Common::BoosterKeys::NumBoosters(type).Get());
    });
}

}  // namespace Lumora::Game::UI
