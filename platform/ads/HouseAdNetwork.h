#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "platform/ads/AdNetwork.h"
#include "platform/engine/Object.h"

namespace Lumora::Engine {
class GameObject;
}

namespace Lumora::Platform::Ads {

class HouseAdStage;

// The desktop's ad network: house promotions the game draws itself, clearly marked as ads, on a
// canvas above every scene. An interstitial covers the screen and offers its close button after a
// few seconds; a rewarded video is a countdown that earns its reward only when it runs out; a banner
// is a strip at the edge it was loaded for. While an interstitial or a video is up it takes every
// touch and the back key. The mode makes every load fail, or lets videos end at once, so tests and
// developers reach each path.
class HouseAdNetwork final : public AdNetwork {
public:
    enum class Mode { Ok, Fail, Instant };

    static constexpr double kLoadSeconds = 0.5;
    static constexpr double kInterstitialCloseDelay = 3.0;
    static constexpr int kVideoSeconds = 10;
    static constexpr int kCanvasSortingOrder = 32000;  // above every scene, below the store's notice
    static constexpr const char* kPlacement = "DefaultRewardedVideo";

    // Object names, as a scene dump and an input script find them.
    static constexpr const char* kStageName = "AdsCanvas";
    static constexpr const char* kBannerName = "AdBanner";
    static constexpr const char* kInterstitialName = "Interstitial";
    static constexpr const char* kInterstitialCloseName = "InterstitialCloseButton";
    static constexpr const char* kVideoName = "RewardedVideo";
    static constexpr const char* kVideoCloseName = "RewardedVideoCloseButton";
    static constexpr const char* kVideoCountdownName = "RewardedVideoCountdown";

    // "ok", "fail" or "instant"; nothing for any other text.
    static std::optional<Mode> ParseMode(std::string_view text);
    // The banner's height in the 1080 x 1920 reference space.
    static float BannerHeight(BannerSize size);

    explicit HouseAdNetwork(Mode mode = Mode::Ok);
    ~HouseAdNetwork() override;
    HouseAdNetwork(const HouseAdNetwork&) = delete;
    HouseAdNetwork& operator=(const HouseAdNetwork&) = delete;

    // Runs on every tap of an ad's control, so the game can play its touch sound.
    std::function<void()> onTouch;

    void SetListener(AdListener* listener) override;
    void LoadBanner(BannerSize size, BannerPosition position) override;
    void DisplayBanner() override;
    void HideBanner() override;
    void LoadInterstitial() override;
    bool IsInterstitialReady() const override { return interstitial_ == State::Ready; }
    void ShowInterstitial() override;
    bool IsRewardedVideoAvailable() const override { return video_ == State::Ready; }
    void ShowRewardedVideo() override;
    void OnApplicationPause(bool paused) override { paused_ = paused; }

    Mode mode() const { return mode_; }
    bool paused() const { return paused_; }
    // An interstitial or a video covers the screen.
    bool overlayShown() const;

private:
    friend class HouseAdStage;
    enum class State { None, Loading, Ready, Showing };

    HouseAdStage& Stage();
    void LoadVideo();
    void ShowBannerStrip(bool shown);
    void CloseInterstitial();
    void CloseVideo(bool earned);
    // The back key on a shown overlay: what its close button would do, once it may.
    void OnBack();
    void Touch() const {
        if (onTouch) onTouch();
    }

    Mode mode_;
    AdListener* listener_ = nullptr;
    Engine::Ref<HouseAdStage> stage_;
    State banner_ = State::None;
    bool bannerHidden_ = false;
    BannerSize bannerSize_ = BannerSize::Standard;
    BannerPosition bannerPosition_ = BannerPosition::Bottom;
    State interstitial_ = State::None;
    State video_ = State::None;
    bool interstitialClosable_ = false;
    bool paused_ = false;
};

}  // namespace Lumora::Platform::Ads
