/*
 * Installs one callback for each of four video rewards. A callback climbs from the button that
 * asked to the popup above it, hands the reward to that popup and returns whether it was given;
 * where no such popup is found, the answer is false.
 */
#include "game/popups/RewardedVideoGrants.h"

#include "game/common/ProgressKeys.h"
#include "game/popups/BuyLivesPopup.h"
#include "game/popups/PlayPopups.h"
#include "game/ui/RewardedAds.h"

namespace Lumora::Game::Popups {

void RegisterRewardedVideoGrants() {
    using UI::FindInParents;
    using UI::RewardedAds;
    using Type = RewardedAds::RewardType;

    RewardedAds::SetGrant(Type::extramovesortime, [](RewardedAds& asker) {
        auto* popup = FindInParents<NoMovesOrTimePopup>(asker.gameObject());
        if (!popup || popup->isClosing()) return false;
        popup->WatchVideoToGetExtraTimeOrMoves();
        return true;
    });
    RewardedAds::SetGrant(Type::extraLives, [](RewardedAds& asker) {
        auto* popup = FindInParents<BuyLivesPopup>(asker.gameObject());
        if (!popup) return false;
        // With full lives the popup gives none, and the player is not told otherwise.
        const int before = Common::LivesKeys::NumLives.Get();
        popup->WatchAVideoToEarnaLifeBtnClicked();
        // The answer is read from the stored count: a rise from 4 to 5 reports true, an unchanged
        // 5 reports false.
        return Common::LivesKeys::NumLives.Get() > before;
    });
    RewardedAds::SetGrant(Type::lcdoublescore, [](RewardedAds& asker) {
        auto* popup = FindInParents<WinPopup>(asker.gameObject());
        // Besides a missing or closing popup, a nonzero doublecoins refuses the reward too.
        if (!popup || popup->isClosing() || popup->doublecoins != 0) return false;
        popup->GetDoubleCoins();
        return true;
    });
    RewardedAds::SetGrant(Type::extrabooster, [](RewardedAds& asker) {
        auto* popup = FindInParents<LevelGoalsPopup>(asker.gameObject());
        if (!popup || popup->isClosing()) return false;
        popup->WatchVideoToGetaBooster();
        return true;
    });
}

}  // namespace Lumora::Game::Popups
