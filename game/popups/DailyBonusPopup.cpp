/*
 * Decides whether a day's bonus is due, shows it on the strip and pays it out when the button is
 * pressed. CheckDailyBonus stores the date, the next strip day and the pending offer before it
 * opens the popup, so the offer survives a restart. The popup gets its day through SetInfo, which
 * lights the tiles and keeps the reward. OnButtonPressed then grants that reward and deletes the
 * pending offer in one batch.
 */
#include "game/popups/DailyBonusPopup.h"

#include <algorithm>

#include "core/SoundManager.h"
#include "game/common/DailyRules.h"
#include "game/common/ProgressKeys.h"
#include "game/common/RewardGrant.h"
#include "game/common/VediveVuravManager.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Store.h"

namespace Lumora::Game::Popups {

using Common::DailyBonusKeys::DailyBonusDay;
using Common::DailyBonusKeys::DailyBonusPending;
using Common::DailyBonusKeys::DateLastPlayed;

namespace {

const std::vector<Common::DailyBonusItem>* Rewards() {
    const Common::VediveVuravManager* manager = Common::VediveVuravManager::instance;
    return manager ? &manager->gameConfig.dailyBonus : nullptr;
}

// The days the strip runs through: the configured rewards, at most a week of them.
int StripLength(const std::vector<Common::DailyBonusItem>& rewards) {
    // With 10 configured rewards the strip is 7 long, with 4 it is 4.
    return std::min(static_cast<int>(rewards.size()), DailyBonusPopup::kStripDays);
}

void Open(Core::BaseScene& scene, int day) {
    scene.OpenPopup<DailyBonusPopup>(std::string(kDailyBonusPopup),
                                     [day](DailyBonusPopup& popup) { popup.SetInfo(day); });
}

}  // namespace

void DailyBonusWidget::Fill(const Common::DailyBonusItem& item, bool active) {
    if (Engine::Image* image = itemImage.get()) image->sprite = RewardSprite(itemSprites, item.type);
    if (Engine::Text* text = amountText.get()) {
        text->text = "x" + std::to_string(item.amount);
        text->color = active ? activeTextColor : inactiveTextColor;
    }
    if (Engine::Image* bg = bgImage.get()) bg->sprite = active ? activeBgSprite : inactiveBgSprite;
    if (Engine::GameObject* tick = tickImage.get()) tick->SetActive(active);
}

void DailyBonusPopup::SetInfo(int day) {
    const std::vector<Common::DailyBonusItem>* rewards = Rewards();
    if (!rewards) return;
    const int length = StripLength(*rewards);
    for (std::size_t i = 0; i < items.size(); ++i) {
        DailyBonusWidget* widget = items[i].get();
        if (!widget) continue;
        // Tiles past the configured rewards are hidden, and this test also keeps the index into
        // the rewards in range.
        const bool shown = static_cast<int>(i) < length;
        widget->gameObject().SetActive(shown);
        // Tiles up to and including the day are lit: day 2 lights tiles 0, 1 and 2.
        if (shown) widget->Fill((*rewards)[i], static_cast<int>(i) <= day);
    }
    // A day outside the strip still draws the tiles but sets no reward, so filled_ stays false and
    // the button only closes the popup.
    if (day < 0 || day >= length) return;
    currentType = (*rewards)[static_cast<std::size_t>(day)].type;
    currentAmount = (*rewards)[static_cast<std::size_t>(day)].amount;
    today_ = day;
    filled_ = true;
}

void DailyBonusPopup::OnOpened() {
    // today_ is -1 until SetInfo accepts a day, and there may be fewer tiles than strip days; in
    // both cases nothing pops.
    if (today_ < 0 || static_cast<std::size_t>(today_) >= items.size()) return;
    if (DailyBonusWidget* tile = items[static_cast<std::size_t>(today_)].get()) {
        if (auto* pop = tile->gameObject().GetComponent<Engine::Animator>()) pop->SetTrigger("Pop");
    }
}

void DailyBonusPopup::OnButtonPressed() {
    // A second press, or one during the closing, must not grant the reward again.
    if (collected_ || isClosing()) return;
    collected_ = true;
    if (filled_) {
        // The reward and the end of its offer land together: a crash gives it once or offers it again.
        const Engine::Store::Batch batch;
        Common::GrantReward({currentType, currentAmount});
        DailyBonusPending.Delete();
    }
    if (Core::SoundManager* sound = Core::SoundManager::instance.get()) sound->PlaySound("BuyPopButton");
    Close();
}

void DailyBonusPopup::CheckDailyBonus(Core::BaseScene& scene) {
    const std::vector<Common::DailyBonusItem>* rewards = Rewards();
    if (!rewards || StripLength(*rewards) == 0) return;
    const int length = StripLength(*rewards);
    // An uncollected bonus comes before the date check, so it is offered again without moving the
    // strip on or changing the stored date. No new day is awarded until it has been collected.
    if (DailyBonusPending.Exists()) {
        Open(scene, Common::DailyRules::StripDay(DailyBonusPending.Get(), length));
        return;
    }
    const Engine::DateTime now = Engine::Clock::Now();
    int day = 0;
    switch (Common::DailyRules::DailyBonusStep(DateLastPlayed.Get(), now)) {
        case Common::DailyRules::BonusStep::None:
            return;
        case Common::DailyRules::BonusStep::Reanchor:
            // Only the stored date moves to now; no bonus is given, and the strip day stays where
            // it was.
            DateLastPlayed.Set(now);
            return;
        case Common::DailyRules::BonusStep::RestartStrip:
            day = 0;
            break;
        case Common::DailyRules::BonusStep::Award:
            day = Common::DailyRules::StripDay(DailyBonusDay.Get(), length);
            break;
    }
    {
        // The day given, the strip's next day and the offer to collect land as one change.
        const Engine::Store::Batch batch;
        DateLastPlayed.Set(now);
        // The remainder wraps the strip: with a length of 7, day 2 stores 3 and day 6 stores 0.
        DailyBonusDay.Set((day + 1) % length);
        DailyBonusPending.Set(day);
    }
    // Opened after the batch has ended, so the popup shows an offer that is already recorded.
    Open(scene, day);
}

}  // namespace Lumora::Game::Popups
