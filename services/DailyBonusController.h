#pragma once

#include <string>
#include <vector>

#include "core/AnimatedButton.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace Lumora::Services {

// The seven-day coin calendar. Days count in 24-hour periods from the last collection; the calendar
// has as many days as collect buttons, and the last day is a day like the others: it stays on offer
// until it is collected and pays its amount. It credits the reward coin total ("coins").
class DailyBonusController : public Engine::Behaviour {
public:
    static inline Engine::Ref<DailyBonusController> myScript;

    // Set in the scene.
    Engine::Ref<Engine::GameObject> DailyBonusObj;
    double DelayForShowBonus = 0.5;
    std::vector<Engine::Ref<Core::AnimatedButton>> BtnCollect;
    std::vector<int> Rewards1;
    std::vector<Engine::Ref<Engine::Text>> Text_Bonus;
    std::vector<Engine::Ref<Engine::Image>> CoinsImg;
    std::vector<Engine::Ref<Engine::GameObject>> TickMark;
    std::vector<Engine::Ref<Engine::GameObject>> TomorrowBanner;
    std::vector<Engine::Ref<Engine::Image>> DayBonusImage;
    // The first marks reached days, the second the days still ahead.
    std::vector<std::string> BgSprite;
    std::string BonusTakenSprite;
    bool IsTmrwBannerNeed = true;
    Engine::Ref<Engine::GameObject> dailyrewardCollecteddPopup;
    Engine::Ref<Engine::GameObject> oldRewardPopup;
    Engine::Ref<Engine::Text> dayrewardTxt;

    // 1-based day of the reward on offer.
    int BonusAt_Day = 0;

    // True when a reward is on offer; the panel then shows after DelayForShowBonus.
    bool CheckDailyBonus();
    void CollecctBonus();
    void DailyRewardColectd_OkaybtnClicked();
    void CloseBtnClicked();
    void VideoSuccess2XDailyBonus() {}
    void BtnAct_Share() {}

    // The number of calendar days: one per collect button.
    int DayCount() const { return static_cast<int>(BtnCollect.size()); }

protected:
    void Awake() override;

private:
    void ShowPanel();
    void MarkDays(int k);
};

}  // namespace Lumora::Services
