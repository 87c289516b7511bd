#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/BaseScene.h"
#include "core/Popup.h"
#include "game/common/RewardItem.h"
#include "game/popups/RewardSprites.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace Lumora::Game::Popups {

inline constexpr std::string_view kDailyBonusPopup = "Popups/DailyBonusPopup";

// One day of the daily-bonus strip: the reward's picture and amount on a tile that lights up for the
// days reached.
class DailyBonusWidget : public Engine::Behaviour {
public:
    RewardSpriteTable itemSprites = DefaultRewardSprites();
    Engine::Ref<Engine::Image> itemImage;
    Engine::Ref<Engine::Image> bgImage;
    std::string activeBgSprite = "UI/DailyBonusTile";
    std::string inactiveBgSprite = "UI/DailyBonusTileLocked";
    // Optional.
    Engine::Ref<Engine::GameObject> tickImage;
    Engine::Ref<Engine::Text> amountText;
    // The amount's ink on a lit tile and on a dark one.
    Engine::Color activeTextColor{0.29f, 0.12f, 0.42f, 1};
    Engine::Color inactiveTextColor{1.0f, 0.88f, 0.45f, 1};

    void Fill(const Common::DailyBonusItem& item, bool active);
};

// The seven-day strip with today's reward and a button that collects it.
class DailyBonusPopup : public Core::Popup {
public:
    // Days of the strip; it starts again at day 0 after the last.
    static constexpr int kStripDays = 7;
    // Seconds after a scene starts before it checks for the day's bonus.
    static constexpr double kCheckDelay = 0.5;

    std::vector<Engine::Ref<DailyBonusWidget>> items;
    Common::DailyBonusType currentType = Common::DailyBonusType::Coins1;
    int currentAmount = 0;

    // Shows the strip up to `day` (0-based) and remembers that day's reward as today's.
    void SetInfo(int day);
    // Gives today's reward once, then closes.
    void OnButtonPressed();
    // Today's tile, once filled.
    int today() const { return today_; }

    // The daily check of a screen: grants the day's bonus by the local calendar and opens the popup on
    // `scene`, or offers again a bonus granted but never collected.
    static void CheckDailyBonus(Core::BaseScene& scene);

protected:
    // Today's tile pops in.
    void OnOpened() override;

private:
    int today_ = -1;
    bool collected_ = false;
    bool filled_ = false;
};

}  // namespace Lumora::Game::Popups
