#pragma once

#include <array>
#include <functional>
#include <string_view>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace Lumora::Game::UI {

// What the ad layer does for the dispatcher: tell whether a rewarded video is loaded and play it.
// When the video has earned its reward the ad layer calls RewardedAds::RewardEarned().
class RewardedVideoSource {
public:
    virtual ~RewardedVideoSource() = default;
    virtual bool isRewardedVideoAvailable() = 0;
    virtual void showRewardedVideo() = 0;
};

// The reward a watch-a-video button promises, on the button's object. Pressing the button calls
// ShowRewardedAds(); the finished video grants the reward of the component that asked for it, on the
// screen that asked, once. Every component still makes itself `instance` when it is created.
class RewardedAds : public Engine::Behaviour {
public:
    enum class RewardType {
        coins = 0,
        extramovesortime = 1,
        extraLives = 2,
        lcdoublescore = 3,
        extrabooster = 4,
        extraspin = 5
    };
    static constexpr int kRewardTypeCount = 6;

    // The component created last.
    static inline Engine::Ref<RewardedAds> instance;

    RewardType rewardtype = RewardType::coins;
    int videoRewardCoins = 0;

    // A watch-a-video button's handler: asks the ad layer for a video (or, with the developer
    // setting "developer/grantVideoRewardsAtOnce", grants at once).
    void ShowRewardedAds();
    // The video earned its reward: grants the reward of the component that asked, whichever
    // component this is.
    void VideoComplete();

    // The ad layer's reward event; with no component that asked, nothing is granted.
    static void RewardEarned();
    // The component whose video is playing, if it still exists.
    static RewardedAds* Asking();

    // The ad layer plugs itself in (null unplugs); without one no video is ever available.
    static void SetVideoSource(RewardedVideoSource* source);
    // A video can be asked for now: buttons show only then.
    static bool VideoAvailable();
    static bool GrantsAtOnce();

    // A screen's part of a reward, found from the component that asked (its popup among the
    // button's parents, say); false when that screen is not there, so nothing is granted or toasted.
    using Grant = std::function<bool(RewardedAds& asker)>;
    static void SetGrant(RewardType type, Grant grant);

    static std::string_view RewardTypeName(RewardType type);

protected:
    void Awake() override;

private:
    bool GrantReward();
};

// The popup of type T among the object's parents (itself included), or null.
template <class T>
T* FindInParents(Engine::GameObject& object) {
    for (Engine::GameObject* at = &object; at; at = at->parent()) {
        if (T* found = at->GetComponent<T>()) return found;
    }
    return nullptr;
}

}  // namespace Lumora::Game::UI
