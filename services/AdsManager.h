#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ads/AdNetwork.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/EventList.h"

namespace Lumora::Services {

// The game's one bridge to the ad network: it loads a banner and an interstitial when it starts,
// shows an interstitial when the remote configuration asks for one, shows a rewarded video when a
// watch-a-video button asks, and hands the network's reward on to the reward dispatcher. It shows
// nothing on its own. One lives for the whole run; a later copy destroys itself.
class AdsManager : public Engine::Behaviour {
public:
    using BannerPosition = Platform::Ads::BannerPosition;
    using BannerSize = Platform::Ads::BannerSize;

    static constexpr const char* kObjectName = "AdsManager";

    static inline Engine::Ref<AdsManager> instance;
    static AdsManager* Instance() { return instance.get(); }

    bool usingBannerAds = true;
    bool isBannerAdAvailable = false;
    BannerPosition bannerPosition = BannerPosition::Bottom;
    BannerSize bannerSize = BannerSize::Standard;
    bool usingInterstitialAds = true;
    bool usingRewardedVideoAds = true;
    bool isInterstitialRequested = false;

    // Whether a rewarded video can be shown now, each time that changes.
    Engine::EventList<bool> onRewardedVideoAvailabilityChanged;

    void showInterstitialAd();
    bool isInterstitialAdAvailable() const;
    void LoadInterstitial();
    void showRewardedVideo();
    bool isRewardedVideoAvailable() const;
    void UserWatchedRewardedVideo();
    void displayBanner();
    void ShowBanner();
    void hideBanner();
    void displayRectangleAdOnTop();
    void displayRectangleAdOnBottom();

    // The manager's switches from the run's settings, made once for the run and placed by the module.
    static Engine::GameObject& Create();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    class Events;
    class VideoSource;
    Platform::Ads::AdNetwork* Network() const;
    bool IsLive() const { return instance.get() == this; }

    std::unique_ptr<Events> events_;
    std::unique_ptr<VideoSource> videoSource_;
};

// Creates the ad manager with the first scene of the run, whatever scene that is.
void RegisterAdsManager(Engine::Engine& engine);

}  // namespace Lumora::Services
