#pragma once

#include <string>
#include <string_view>

#include "core/AlertPopup.h"
#include "core/BaseScene.h"
#include "game/popups/StartGamePopup.h"
#include "game/ui/ChestTimer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/locale/Localization.h"

namespace Lumora::Game::Scenes {

inline constexpr std::string_view kLevelSceneName = "LevelScene";

// The popups the map opens.
namespace MapPopups {
inline constexpr std::string_view kStartGame = "Popups/StartGamePopup";
inline constexpr std::string_view kBuyLives = "Popups/BuyLivesPopup";
inline constexpr std::string_view kBuyLivesNew = "Popups/BuyLivesPopup_new";
inline constexpr std::string_view kBuyBoosters = "Popups/BuyBoostersPopup";
}  // namespace MapPopups

// The reward pages the map places when their module provides them; they are switched on and off,
// outside the popup stack.
namespace MapPages {
inline constexpr std::string_view kDailyBonusCalendar = "Rewards/DailyBonusCalendar";
inline constexpr std::string_view kSocialRewards = "Rewards/SocialRewards";
}  // namespace MapPages

namespace MapWords {
inline constexpr std::string_view kLevelMissing = "This level does not exist.";
}

// The level map: a scrolling path of level buttons with the avatar above the newest open level. When it
// opens it offers the newest level's start popup and announces a newly available booster.
class LevelScene : public Core::BaseScene {
public:
    // Seconds after the map starts before it offers the start popup and the booster notice.
    static constexpr double kAutoPopupDelay = 1.5;
    // How often an offer waiting behind another popup looks again.
    static constexpr double kAutoPopupRetry = 0.3;
    static constexpr double kAvatarMoveDelay = 0.5;
    static constexpr float kAvatarMoveTime = 0.8f;
    static constexpr std::string_view kAvatarTemplate = "Map/LevelAvatar";

    static inline Engine::Ref<LevelScene> instance;
    // The booster (1 to 4) the notice announces.
    static inline int boosterToUnlock = 0;

    Engine::Ref<Engine::ScrollRect> scrollRect;
    // The scroll content: the level buttons are its children.
    Engine::Ref<Engine::GameObject> scrollView;
    std::string avatarTemplate{kAvatarTemplate};
    Engine::Ref<Engine::GameObject> rewardedAdButton;
    Engine::Ref<Engine::GameObject> unlockBoosterPopup;
    Engine::Ref<Engine::GameObject> socialRewardsPage;

    // Offers the newest level's start popup when coming back from a won level (not for the first levels,
    // nor where a booster is announced instead).
    void OpenStartGamePopup();
    // Shows the notice of the booster the newest level brings, once.
    void OpenUnlockBoosterPopup();

    // The chest on the wheel's button.
    Engine::Ref<UI::ChestTimer> chestTimer;
    // Half a second after it is called, grants the day's bonus when one is due.
    void CheckDailyBonus();
    // Opens the prize wheel, free or not; the chest does not gate it.
    void OnSpinWheelButtonPressed();
    // Restarts the chest's countdown.
    void ChestClick();
    // The chest's countdown text, empty when ready.
    std::string MySpinWheelTimer() const;

    // The avatar made when the map started.
    Engine::GameObject* avatar() const { return avatar_.get(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Ref<Engine::GameObject> avatar_;
};

}  // namespace Lumora::Game::Scenes
