/*
 * Runs the daily bonus calendar: decides whether a day's reward is due, shows the calendar, pays
 * the coins and swaps to a confirmation. CheckDailyBonus comes first; it picks the day, keeps it
 * in BonusAt_Day and schedules ShowPanel, and CollecctBonus later pays for that same day. The
 * stored keys carry the last collection time, the last offered day and whether it was taken, so
 * the decision survives a restart. Days are counted from 1, while the widget and reward lists are
 * indexed from 0.
 */
#include "services/DailyBonusController.h"

#include <algorithm>
#include <cmath>

#include "core/BaseScene.h"
#include "core/SoundManager.h"
#include "core/ToastMessage.h"
#include "game/common/GameEnums.h"
#include "game/common/ProgressKeys.h"
#include "game/ui/PlayWidgets.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"
#include "platform/engine/Tween.h"

namespace Lumora::Services {

namespace {

namespace Keys = Game::Common::RewardKeys;
using Game::Common::GameEnums;

constexpr float kShowSeconds = 0.25f;
// The calendar's shrinking and the confirmation's growing share this delay, so the two run
// together after the button press.
constexpr float kSwapDelay = 0.2f;
constexpr float kSwapSeconds = 0.1f;
// Pause between two looks at whether other popups have closed.
constexpr double kPopupWaitSeconds = 0.1;

void SetActive(const Engine::Ref<Engine::GameObject>& object, bool active) {
    if (Engine::GameObject* shown = object.get()) shown->SetActive(active);
}

// Gives null for an index outside the list as well as for an empty reference, so a calendar with
// fewer widgets than days simply skips the absent ones.
template <class T>
T* At(const std::vector<Engine::Ref<T>>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)].get()
                                                               : nullptr;
}

void PlaySound(const char* clip) {
    if (Core::SoundManager* sound = Core::SoundManager::instance.get()) sound->PlaySound(clip);
}

}  // namespace

// The keys are seeded just when absent, so a restart keeps the earlier progress. The collect
// buttons start hidden because ShowPanel reveals the one for the day on offer.
void DailyBonusController::Awake() {
    myScript = this;
    if (!Keys::LastDayTime.Exists()) Keys::LastDayTime.Set(Engine::Clock::Now());
    if (!Keys::BonusTaken.Exists()) Keys::BonusTaken.Set(false);
    for (const auto& button : BtnCollect) {
        if (button) button->gameObject().SetActive(false);
    }
}

// Returns true when an offer has been scheduled, not yet shown. With day 2 collected 20 hours ago
// the elapsed days are 0 and nothing is offered; after 30 hours they are 1 and day 3 is. A gap of
// five days also moves on by one day, so absence neither skips rewards nor restarts the calendar.
bool DailyBonusController::CheckDailyBonus() {
    // At least 1, because std::clamp below needs an upper bound that is not under its lower bound
    // of 1.
    const int days = std::max(DayCount(), 1);
    // Seven collections end the calendar, whoever asks.
    if (GameEnums::DailyRewardDays.Get() >= days) return false;

    const Engine::DateTime now = Engine::Clock::Now();
    auto last = Keys::LastDayTime.Get();
    if (!last || *last > now) {
        // An unreadable moment, or a clock set back before the last collection: count from now, so
        // the player waits at most one day rather than until the clock catches up.
        Keys::LastDayTime.Set(now);
        last = now;
    }
    // Whole spans of 24 hours since the stored moment, not calendar dates: 47 hours count as 1,
    // and passing midnight alone counts as 0.
    const auto elapsedDays = static_cast<long long>(std::trunc(now.SecondsSince(*last) / 86400.0));

    int day = 1;
    if (Keys::PreviousBonus.Exists()) {
        const int previous = Keys::PreviousBonus.Get();
        if (elapsedDays <= 0 && Keys::BonusTaken.Get()) return false;
        day = elapsedDays <= 0 ? previous : previous + 1;
        // Opens the new offer for collection: CollecctBonus refuses to pay while this flag is set.
        Keys::BonusTaken.Set(false);
    }
    // The last day stays on offer until it is collected.
    day = std::clamp(day, 1, days);
    Keys::PreviousBonus.Set(day);
    BonusAt_Day = day;
    Invoke(
        "ShowPanel", [this] { ShowPanel(); }, DelayForShowBonus);
    return true;
}

// Calls itself again every 0.1 seconds while another popup is open, so the offer is delayed and
// not lost.
void DailyBonusController::ShowPanel() {
    Engine::GameObject* panel = DailyBonusObj.get();
    if (!panel) return;
    // One thing at a time: a popup of the screen (the map's own daily bonus) is closed first.
    if (!Core::OpenPopupsInStackOrder().empty()) {
        Invoke(
            "ShowPanel", [this] { ShowPanel(); }, kPopupWaitSeconds);
        return;
    }
    panel->SetActive(true);
    SetActive(dailyrewardCollecteddPopup, false);
    // CollecctBonus leaves the calendar shrunk to nothing and inactive, so both are undone before
    // the panel is shown again.
    if (Engine::GameObject* calendar = oldRewardPopup.get()) {
        calendar->SetActive(true);
        calendar->transform().SetLocalScale(Engine::Vec3::One());
    }
    panel->transform().SetLocalScale(Engine::Vec3(0, 0, 1));
    Engine::Tweens::ScaleTo(*panel, Engine::Vec3::One(), kShowSeconds);
    const int k = BonusAt_Day - 1;
    if (Core::AnimatedButton* button = At(BtnCollect, k)) {
        button->gameObject().SetActive(true);
        button->interactable = true;
    }
    MarkDays(k);
}

// Here k is the index of the day on offer. On day 3 k is 2: cells 0 to 2 get the first background
// and the later ones the last, days 0 and 1 are ticked, coins show from 2 on, and the tomorrow
// banner, if wanted, is on 3.
void DailyBonusController::MarkDays(int k) {
    const int days = static_cast<int>(Text_Bonus.size());
    for (int i = 0; i < days; ++i) {
        Engine::Text* label = At(Text_Bonus, i);
        if (label && i < static_cast<int>(Rewards1.size()))
            label->text = std::to_string(Rewards1[static_cast<std::size_t>(i)]);
        if (label && !BgSprite.empty()) {
            if (Engine::GameObject* cell = label->gameObject().parent()) {
                if (auto* background = cell->GetComponent<Engine::Image>())
                    background->sprite = i <= k ? BgSprite[0] : BgSprite.back();
            }
        }
        // Days already collected show the taken picture and their tick.
        if (Engine::Image* picture = At(DayBonusImage, i); picture && !BonusTakenSprite.empty() && i < k)
            picture->sprite = BonusTakenSprite;
        if (Engine::Image* coins = At(CoinsImg, i)) coins->gameObject().SetActive(i >= k);
        if (Engine::GameObject* tick = At(TickMark, i)) tick->SetActive(k >= 1 && i < k);
        if (Engine::GameObject* banner = At(TomorrowBanner, i))
            banner->SetActive(IsTmrwBannerNeed && i == k + 1);
    }
}

// The stored state is written before the widgets change, so the payment does not depend on the
// calendar's pictures or on an animation finishing.
void DailyBonusController::CollecctBonus() {
    const int k = BonusAt_Day - 1;
    // One collection per offer, however often the button is pressed.
    if (k < 0 || k >= static_cast<int>(Rewards1.size()) || Keys::BonusTaken.Get()) return;
    const int amount = Rewards1[static_cast<std::size_t>(k)];

    // Set before the coins are added, so a second press stops at the check above. The time stored
    // next starts the wait for the following day.
    Keys::BonusTaken.Set(true);
    Keys::LastDayTime.Set(Engine::Clock::Now());
    // Counted as it is collected, so a game closed before the confirmation still counts the day.
    GameEnums::DailyRewardDays.Add(1);
    GameEnums::TotalCoins.Add(amount);
    PlaySound("CoinsPopButton");

    if (Core::AnimatedButton* button = At(BtnCollect, k)) {
        button->interactable = false;
        button->gameObject().SetActive(false);
    }
    if (Engine::Image* picture = At(DayBonusImage, k); picture && !BonusTakenSprite.empty())
        picture->sprite = BonusTakenSprite;
    if (Engine::Image* coins = At(CoinsImg, k)) coins->gameObject().SetActive(false);
    if (Engine::GameObject* tick = At(TickMark, k)) tick->SetActive(true);

    if (Engine::Text* text = dayrewardTxt.get()) text->text = std::to_string(amount);
    if (Engine::GameObject* collected = dailyrewardCollecteddPopup.get()) {
        collected->SetActive(true);
        collected->transform().SetLocalScale(Engine::Vec3(0, 0, 1));
        Engine::Tweens::ScaleTo(*collected, Engine::Vec3::One(), kSwapSeconds).SetDelay(kSwapDelay);
    }
    if (Engine::GameObject* calendar = oldRewardPopup.get()) {
        // The tween ends after this method has returned, so the callback holds a reference it can
        // test in case the calendar is gone by then.
        Engine::Ref<Engine::GameObject> hidden = calendar;
        Engine::Tweens::ScaleTo(*calendar, Engine::Vec3(0, 0, 1), kSwapSeconds)
            .SetDelay(kSwapDelay)
            .OnComplete([hidden] {
                if (hidden) hidden->SetActive(false);
            });
    }
    Core::ToastMessage::Show(Game::UI::FormatWord("rewards.dailyRewardToast", std::to_string(amount)));
}

// Closes at once, without a tween. Nothing is paid here, as the coins were added when the bonus
// was collected.
void DailyBonusController::DailyRewardColectd_OkaybtnClicked() {
    PlaySound("Button");
    SetActive(dailyrewardCollecteddPopup, false);
    SetActive(DailyBonusObj, false);
}

// Leaves the stored keys and the coins untouched. The panel stays active until the tween ends,
// about 0.3 seconds later, because an inactive panel could not be seen shrinking.
void DailyBonusController::CloseBtnClicked() {
    PlaySound("Button");
    Engine::GameObject* panel = DailyBonusObj.get();
    if (!panel) return;
    Engine::Ref<Engine::GameObject> closing = panel;
    Engine::Tweens::ScaleTo(*panel, Engine::Vec3(0, 0, 1), kSwapSeconds)
        .SetDelay(kSwapDelay)
        .OnComplete([closing] {
            if (closing) closing->SetActive(false);
        });
}

}  // namespace Lumora::Services
