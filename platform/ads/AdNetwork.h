#pragma once

#include <string>

namespace Lumora::Platform::Ads {

enum class BannerPosition { Top = 0, Bottom = 1 };
enum class BannerSize { Standard = 0, Large = 1, Rectangle = 2, Smart = 3 };

// What an ad network reports. Every call comes on the main thread, during a frame.
class AdListener {
public:
    virtual ~AdListener() = default;

    virtual void OnBannerLoaded() {}
    virtual void OnBannerLoadFailed(const std::string& error) {}
    virtual void OnInterstitialReady() {}
    virtual void OnInterstitialLoadFailed(const std::string& error) {}
    virtual void OnInterstitialOpened() {}
    virtual void OnInterstitialClosed() {}
    virtual void OnRewardedVideoAvailabilityChanged(bool available) {}
    virtual void OnRewardedVideoOpened() {}
    // The player watched to the end and earned the placement's reward.
    virtual void OnRewardedVideoRewarded(const std::string& placement) {}
    virtual void OnRewardedVideoClosed() {}
};

// An ad network as the game uses it: these calls and the listener's events, nothing else. The
// network keeps its own set-up (keys, consent) out of the game's code; rewarded videos are loaded by
// the network itself and their availability reported.
class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    // Null stops the events.
    virtual void SetListener(AdListener* listener) = 0;

    virtual void LoadBanner(BannerSize size, BannerPosition position) = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;

    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial() = 0;

    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo() = 0;

    // The app went to the background (true) or came back (false).
    virtual void OnApplicationPause(bool paused) = 0;
};

// The network of the run; the host installs it. Not owned; null while none is installed.
void UseNetwork(AdNetwork* network);
AdNetwork* Network();

}  // namespace Lumora::Platform::Ads
