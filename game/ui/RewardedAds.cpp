/*
 * Connects a button press to one reward through state shared by all components: the plugged-in
 * video source, a grant callback per reward type and the component that is asking. ShowRewardedAds
 * records the asker and starts a video; RewardEarned later takes that record, clears it and has
 * the asker grant its reward. Coins are paid here directly, while the other types go to the
 * callback given to SetGrant and count as granted only if it returns true.
 */
#include "game/ui/RewardedAds.h"

#include <array>
#include <string>

#include "core/Settings.h"
#include "core/ToastMessage.h"
#include "game/common/ProgressKeys.h"
#include "platform/engine/EnumTable.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/locale/Localization.h"

namespace Lumora::Game::UI {

namespace {

using RewardType = RewardedAds::RewardType;

struct RewardInfo {
    RewardType type;
    std::string_view name;
    // Word of the confirmation toast; empty: the screen itself shows what was won.
    std::string_view toastWord;
};

constexpr std::array<RewardInfo, RewardedAds::kRewardTypeCount> kRewards{{
    {RewardType::coins, "coins", "rewards.videoCoinsAdded"},
    {RewardType::extramovesortime, "extramovesortime", ""},
    {RewardType::extraLives, "extraLives", "rewards.videoExtraLifeAdded"},
    {RewardType::lcdoublescore, "lcdoublescore", ""},
    {RewardType::extrabooster, "extrabooster", "rewards.videoExtraBoosterAdded"},
    {RewardType::extraspin, "extraspin", "rewards.videoExtraSpin"},
}};

// Info uses the enum value as the index, so a row out of place would give a reward another one's
// name and toast.
static_assert(Engine::ListsEnumInOrder<&RewardInfo::type>(kRewards),
              "kRewards must list every RewardType in enum order");

const RewardInfo* Info(RewardType type) {
    // A negative value becomes a huge unsigned one, so the single upper bound check rejects it
    // too.
    const auto index = static_cast<std::size_t>(type);
    return index < kRewards.size() ? &kRewards[index] : nullptr;
}

constexpr const char* kGrantAtOnceSetting = "developer/grantVideoRewardsAtOnce";

// Held but not owned: the source must be unplugged with null before it is destroyed.
RewardedVideoSource* videoSource = nullptr;
// Indexed by reward type. An empty entry means that no screen has registered, and the reward is
// then refused.
std::array<RewardedAds::Grant, RewardedAds::kRewardTypeCount> grants;
// The component whose button asked for the video now playing.
Engine::Ref<RewardedAds> asking;

}  // namespace

void RewardedAds::Awake() {
    instance = this;
}

void RewardedAds::ShowRewardedAds() {
    // Recorded before either path, because the immediate grant also goes through RewardEarned,
    // which reads it.
    asking = this;
    if (GrantsAtOnce()) {
        VideoComplete();
        return;
    }
    if (!videoSource || !videoSource->isRewardedVideoAvailable()) {
        Engine::Log::Info("No rewarded video is loaded; nothing is shown");
        return;
    }
    videoSource->showRewardedVideo();
}

void RewardedAds::VideoComplete() {
    RewardEarned();
}

void RewardedAds::RewardEarned() {
    RewardedAds* asker = asking.get();
    // One reward per video: a repeated event, or one after the asking screen has gone, grants nothing.
    asking = nullptr;
    if (!asker) {
        Engine::Log::Info("A rewarded video finished with no reward asked for; nothing is granted");
        return;
    }
    // Runs after the record is cleared, so a grant that asks for another video keeps its new
    // asker.
    asker->GrantReward();
}

RewardedAds* RewardedAds::Asking() {
    return asking.get();
}

bool RewardedAds::GrantReward() {
    const RewardInfo* info = Info(rewardtype);
    if (!info) {
        Engine::Log::Warning("Rewarded video of an unknown reward type; nothing is granted");
        return false;
    }
    bool granted = false;
    std::string toast;
    if (rewardtype == RewardType::coins) {
        // Written straight into the wallet; a coin display shows it when it next refreshes.
        Common::LivesKeys::NumCoins.Add(videoRewardCoins);
        granted = true;
        // The toast is the amount followed directly by the word's text, so any space between them
        // has to come from the text. For the other types this prefix stays empty.
        toast = std::to_string(videoRewardCoins);
    } else if (const Grant& grant = grants[static_cast<std::size_t>(rewardtype)]) {
        granted = grant(*this);
    }
    if (!granted) {
        Engine::Log::Warning("Rewarded video: the screen of the " + std::string(info->name) +
                             " reward is not there; nothing is granted");
        return false;
    }
    if (!info->toastWord.empty()) Core::ToastMessage::Show(toast + Platform::Locale::Text(info->toastWord));
    return true;
}

void RewardedAds::SetVideoSource(RewardedVideoSource* source) {
    videoSource = source;
}

bool RewardedAds::VideoAvailable() {
    // With the developer setting on, videos count as available even without a source, so the
    // offers can appear.
    return GrantsAtOnce() || (videoSource && videoSource->isRewardedVideoAvailable());
}

bool RewardedAds::GrantsAtOnce() {
    return Core::Settings::Bool(kGrantAtOnceSetting, false);
}

void RewardedAds::SetGrant(RewardType type, Grant grant) {
    const auto index = static_cast<std::size_t>(type);
    // A later call for the same type replaces the earlier callback, and an empty one removes it.
    if (index < grants.size()) grants[index] = std::move(grant);
}

std::string_view RewardedAds::RewardTypeName(RewardType type) {
    const RewardInfo* info = Info(type);
    return info ? info->name : std::string_view("unknown");
}

}  // namespace Lumora::Game::UI
