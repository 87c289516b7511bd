/*
 * Runs a scratch card from the draw of its prize to the payout. Enabling the object deals a card;
 * Update turns pointer input into marks, and the first press inside the card starts a delayed
 * reveal; RevealScratchCard uncovers the prize, grants it and ends the scratching. The kind of
 * prize is drawn when the card is dealt, the amount only at the reveal. revealScheduled_ and
 * revealed_ hold it to one timer and one payout per card, also when the object is disabled before
 * the timer fires.
 */
#include "services/ScratchCard.h"

#include <cmath>

#include "core/SoundManager.h"
#include "core/StringUtils.h"
#include "game/common/CoinsSystem.h"
#include "game/common/LevelEnums.h"
#include "game/common/ProgressKeys.h"
#include "game/common/VediveVuravManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EnumTable.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace Lumora::Services {

namespace {

using Game::Common::BoosterType;

struct Prize {
    ScratchCard::cardType type;
    const char* sprite;
    // The booster the prize fills; Coins and Lives fill none.
    BoosterType booster;
};

constexpr std::array<Prize, ScratchCard::kCardTypeCount> kPrizes{{
    {ScratchCard::cardType::Coins, "UI/Coin", BoosterType::Lollipop},
    {ScratchCard::cardType::MaseBooster, "Boosters/Lollipop", BoosterType::Lollipop},
    {ScratchCard::cardType::ColorBombBooster, "Boosters/ColorBomb", BoosterType::ColorBomb},
    {ScratchCard::cardType::SwapBooster, "Boosters/Switch", BoosterType::Switch},
    {ScratchCard::cardType::BombBooster, "Boosters/Bomb", BoosterType::Bomb},
    {ScratchCard::cardType::Lives, "UI/Heart", BoosterType::Lollipop},
}};

// The sprite and the booster are looked up with the cardType value as the index, so a row out of
// place would show or fill the wrong prize.
static_assert(Engine::ListsEnumInOrder<&Prize::type>(kPrizes),
              "kPrizes must list every cardType in enum order");

int PickFrom(const std::vector<int>& values) {
    // An empty list makes the prize an amount of 0 instead of reading past its end.
    if (values.empty()) return 0;
    return values[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(values.size())))];
}

void PlaySound(const char* clip) {
    if (Core::SoundManager* sound = Core::SoundManager::instance.get()) sound->PlaySound(clip);
}

}  // namespace

void ScratchCard::OnEnable() {
    NewCard();
}

void ScratchCard::NewCard() {
    scratchCard = true;
    isPressed = false;
    revealScheduled_ = false;
    revealed_ = false;
    hasLastMark_ = false;
    mycoins = myCount = myLives = 0;
    cardtype = static_cast<cardType>(Engine::Random::Range(0, kCardTypeCount));
    cardNum = static_cast<int>(cardtype);
    if (Engine::GameObject* cover = cardFront.get()) cover->SetActive(true);
    if (Engine::GameObject* container = marks.get()) {
        container->SetActive(true);
        for (const auto& mark : container->children()) Engine::Destroy(*mark);
    }
    // Hidden until the reveal, since CloseBtnClicked does nothing before it.
    if (Engine::GameObject* close = closeButton.get()) close->SetActive(false);
    if (Engine::Image* image = rewardImg.get())
        image->sprite = kPrizes[static_cast<std::size_t>(cardtype)].sprite;
    if (Engine::Text* label = num.get()) label->text.clear();
}

// A card that was never pressed pays nothing, and one already revealed is not paid again.
void ScratchCard::OnDisable() {
    // A card put away after its first press still pays its prize.
    if (revealScheduled_ && !revealed_) RevealScratchCard();
}

void ScratchCard::Update() {
    if (!scratchCard) return;
    // The raw pointer: the card's own images catch it for the UI, and the scratching still sees it.
    const Engine::InputFrame& input = Engine::Input::frame();
    Engine::RectTransform* area = cardArea.get();
    if (!area) return;
    // The press has to begin inside the card: a pointer dragged in from outside leaves isPressed
    // false and draws nothing.
    if (input.pointerDown && area->ContainsScreenPoint(input.pointerPosition)) {
        isPressed = true;
        // Later presses do not restart the ten seconds.
        if (!revealScheduled_) {
            revealScheduled_ = true;
            Invoke(
                "RevealScratchCard", [this] { RevealScratchCard(); }, kRevealDelay);
        }
    }
    // Forgetting the last mark lets the next stroke begin right beside the old one, and makes it
    // play its sound again.
    if (input.pointerUp || !input.pointerHeld) {
        isPressed = false;
        hasLastMark_ = false;
        return;
    }
    // Sliding off the card with the pointer still held keeps isPressed, so marks resume when it
    // comes back.
    if (isPressed && area->ContainsScreenPoint(input.pointerPosition)) AddMark(input.pointerPosition);
}

void ScratchCard::AddMark(Engine::Vec2 screen) {
    Engine::GameObject* container = marks.get();
    if (!container || static_cast<int>(container->children().size()) >= kMaxMarks) return;
    auto* space = container->GetComponent<Engine::RectTransform>();
    if (!space) return;
    const Engine::Vec2 local = space->ScreenToLocalPoint(screen);
    // After a mark at (0, 0), a point at (20, 10) is about 22.4 away and is skipped; (20, 20),
    // about 28.3 away, gets a mark.
    if (hasLastMark_ && std::hypot(local.x - lastMark_.x, local.y - lastMark_.y) < kMarkSpacing) return;
    Engine::GameObject* mark = Engine::Instantiate(maskTemplate, container);
    if (!mark) return;
    if (auto* rect = mark->GetComponent<Engine::RectTransform>()) rect->SetAnchoredPosition(local);
    // Only the first mark of a stroke gets here with hasLastMark_ still false, so a stroke sounds
    // once.
    if (!hasLastMark_) PlaySound("Button");
    lastMark_ = local;
    hasLastMark_ = true;
}

int ScratchCard::markCount() const {
    const Engine::GameObject* container = marks.get();
    return container ? static_cast<int>(container->children().size()) : 0;
}

void ScratchCard::RevealScratchCard() {
    // One prize per card, however often it was pressed.
    if (revealed_) return;
    revealed_ = true;
    scratchCard = false;
    // When the call comes from OnDisable the timer may still be pending, and it could otherwise
    // uncover the next card dealt.
    CancelInvoke("RevealScratchCard");
    if (Engine::GameObject* cover = cardFront.get()) cover->SetActive(false);
    if (Engine::GameObject* container = marks.get()) container->SetActive(false);
    if (Engine::GameObject* close = closeButton.get()) close->SetActive(true);

    std::string shown;
    switch (cardtype) {
        case cardType::Coins: {
            mycoins = PickFrom(coinsAry);
            auto* manager = Game::Common::VediveVuravManager::instance;
            // The coins go through the running coinsSystem when there is one; otherwise they are
            // added straight to the NumCoins key.
            if (manager && manager->coinsSystem)
                manager->coinsSystem->BuyCoins(mycoins);
            else
                Game::Common::LivesKeys::NumCoins.Add(mycoins);
            shown = "+" + Core::StringUtils::FormatGrouped(mycoins);
            break;
        }
        case cardType::MaseBooster:
        case cardType::ColorBombBooster:
        case cardType::SwapBooster:
        case cardType::BombBooster:
            myCount = PickFrom(boosterAry);
            Game::Common::BoosterKeys::NumBoosters(kPrizes[static_cast<std::size_t>(cardtype)].booster)
                .Add(myCount);
            shown = "x" + std::to_string(myCount);
            break;
        case cardType::Lives:
            // Straight into the lives, above the maximum if it comes to that; 0 is a prize too.
            myLives = Engine::Random::Range(0, 3);
            Game::Common::LivesKeys::NumLives.Add(myLives);
            shown = "+" + std::to_string(myLives);
            break;
    }
    if (Engine::Text* label = num.get()) label->text = shown;
    PlaySound("CoinsPopButton");
    Engine::Log::Info("Scratch card prize: " + shown);
}

void ScratchCard::CloseBtnClicked() {
    // After the reveal, switching the object off runs OnDisable, which finds revealed_ set and
    // pays nothing more.
    if (!revealed_) return;
    PlaySound("Button");
    gameObject().SetActive(false);
}

}  // namespace Lumora::Services
