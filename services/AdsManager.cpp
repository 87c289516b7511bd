/*
 * Connects the game to the ad network through one persistent manager. Create sets its switches
 * from the settings, and Start requests the first ads and installs two adapters: one turns network
 * events into manager calls, the other lets the reward dispatcher ask for videos. A closed
 * interstitial leads to the next load, and a watched video passes its reward to the dispatcher.
 * OnDestroy unhooks both adapters before freeing them. RegisterAdsManager creates the manager when
 * a scene loads without one, and routes page requests for an interstitial to it.
 */
#include "services/AdsManager.h"

#include "core/Settings.h"
#include "game/ui/RewardedAds.h"
#include "platform/engine/Log.h"
#include "services/TOBUConfigs.h"

namespace Lumora::Services {

// The network's events, each group heard only while its switch is on.
class AdsManager::Events final : public Platform::Ads::AdListener {
public:
    explicit Events(AdsManager& manager) : manager_(&manager) {}

    // Like the other events, this one looks the manager up afresh and does nothing when it is gone
    // or the banner switch is off.
    void OnBannerLoaded() override {
        if (AdsManager* m = Live(); m && m->usingBannerAds) m->isBannerAdAvailable = true;
    }
    void OnBannerLoadFailed(const std::string& error) override {
        if (AdsManager* m = Live(); m && m->usingBannerAds) {
            m->isBannerAdAvailable = false;
            Engine::Log::Info("Banner failed to load: " + error);
        }
    }
    void OnInterstitialClosed() override {
        AdsManager* m = Live();
        if (!m || !m->usingInterstitialAds) return;
        // The flag has to be cleared first: LoadInterstitial returns early while it is set, and no
        // further ad would be requested.
        m->isInterstitialRequested = false;
        // The next one is on its way as soon as one is closed, so the next page that asks has one.
        m->LoadInterstitial();
    }
    void OnRewardedVideoAvailabilityChanged(bool available) override {
        if (AdsManager* m = Live(); m && m->usingRewardedVideoAds)
            m->onRewardedVideoAvailabilityChanged.Invoke(available);
    }
    void OnRewardedVideoRewarded(const std::string&) override {
        if (AdsManager* m = Live(); m && m->usingRewardedVideoAds) m->UserWatchedRewardedVideo();
    }

private:
    AdsManager* Live() const { return manager_.get(); }
    Engine::Ref<AdsManager> manager_;
};

// What the reward dispatcher asks of the ad layer.
class AdsManager::VideoSource final : public Game::UI::RewardedVideoSource {
public:
    explicit VideoSource(AdsManager& manager) : manager_(&manager) {}
    // With the manager gone the answer is no video, so the dispatcher can hold this source without
    // checking the manager itself.
    bool isRewardedVideoAvailable() override {
        const AdsManager* m = manager_.get();
        return m && m->isRewardedVideoAvailable();
    }
    void showRewardedVideo() override {
        if (AdsManager* m = manager_.get()) m->showRewardedVideo();
    }

private:
    Engine::Ref<AdsManager> manager_;
};

namespace {

bool SettingOn(const char* key) {
    return Core::Settings::Bool(key, true);
}

}  // namespace

Engine::GameObject& AdsManager::Create() {
    Engine::GameObject& object = Engine::CreateGameObject(kObjectName);
    Engine::ConstructionScope scope;
    auto& manager = object.AddComponent<AdsManager>();
    manager.usingBannerAds = SettingOn("ads/banner");
    manager.usingInterstitialAds = SettingOn("ads/interstitial");
    manager.usingRewardedVideoAds = SettingOn("ads/rewardedVideo");
    // Only the exact text "top" selects the top; other values, including a misspelling, fall to
    // the bottom.
    manager.bannerPosition = Core::Settings::String("ads/bannerPosition", "bottom") == "top"
                                 ? BannerPosition::Top
                                 : BannerPosition::Bottom;
    return object;
}

Platform::Ads::AdNetwork* AdsManager::Network() const {
    return Platform::Ads::Network();
}

void AdsManager::Awake() {
    // A second manager removes its own object and leaves the first one registered.
    if (instance && instance.get() != this) {
        Engine::Destroy(gameObject());
        return;
    }
    instance = this;
    Engine::DontDestroyOnLoad(gameObject());
}

void AdsManager::Start() {
    if (!IsLive()) return;
    Platform::Ads::AdNetwork* network = Network();
    // Without a network neither adapter is created, and OnDestroy relies on those null pointers to
    // know that there is nothing to unhook.
    if (!network) return;
    if (usingBannerAds) displayBanner();
    // The first interstitial is asked for directly: the request flag is for the ones after it.
    if (usingInterstitialAds) network->LoadInterstitial();
    events_ = std::make_unique<Events>(*this);
    network->SetListener(events_.get());
    videoSource_ = std::make_unique<VideoSource>(*this);
    Game::UI::RewardedAds::SetVideoSource(videoSource_.get());
}

void AdsManager::OnDestroy() {
    if (!IsLive()) return;
    // The network and the dispatcher hold raw pointers to the adapters, so both are cleared before
    // the resets below free them. An adapter that was never created is skipped, leaving a
    // registration made by someone else in place.
    if (Platform::Ads::AdNetwork* network = Network(); network && events_) network->SetListener(nullptr);
    if (videoSource_) Game::UI::RewardedAds::SetVideoSource(nullptr);
    events_.reset();
    videoSource_.reset();
    instance = nullptr;
}

void AdsManager::OnApplicationPause(bool paused) {
    if (Platform::Ads::AdNetwork* network = IsLive() ? Network() : nullptr)
        network->OnApplicationPause(paused);
}

// Shows an ad only if one is ready now; otherwise the call does nothing, neither waiting nor
// starting a load.
void AdsManager::showInterstitialAd() {
    Platform::Ads::AdNetwork* network = Network();
    if (usingInterstitialAds && network && network->IsInterstitialReady()) network->ShowInterstitial();
}

// Reports the network's readiness alone, without the interstitial switch, which showInterstitialAd
// checks for itself.
bool AdsManager::isInterstitialAdAvailable() const {
    const Platform::Ads::AdNetwork* network = Network();
    return network && network->IsInterstitialReady();
}

void AdsManager::LoadInterstitial() {
    Platform::Ads::AdNetwork* network = Network();
    // The flag stays set from a request until the close event, so repeated calls in between ask
    // the network once.
    if (isInterstitialRequested || !network) return;
    network->LoadInterstitial();
    isInterstitialRequested = true;
}

// Availability is asked again at the moment of showing, as it may have changed since the button
// was offered.
void AdsManager::showRewardedVideo() {
    Platform::Ads::AdNetwork* network = Network();
    if (usingRewardedVideoAds && network && network->IsRewardedVideoAvailable()) network->ShowRewardedVideo();
}

bool AdsManager::isRewardedVideoAvailable() const {
    const Platform::Ads::AdNetwork* network = Network();
    return usingRewardedVideoAds && network && network->IsRewardedVideoAvailable();
}

void AdsManager::UserWatchedRewardedVideo() {
    // The reward goes to the button that asked for this video; with none, nothing is granted.
    Game::UI::RewardedAds::RewardEarned();
}

// Loads a banner with the configured size and position, whereas ShowBanner and hideBanner pass
// neither and act on the network's current banner.
void AdsManager::displayBanner() {
    if (Platform::Ads::AdNetwork* network = Network(); usingBannerAds && network)
        network->LoadBanner(bannerSize, bannerPosition);
}

void AdsManager::ShowBanner() {
    if (Platform::Ads::AdNetwork* network = Network(); usingBannerAds && network) network->DisplayBanner();
}

void AdsManager::hideBanner() {
    if (Platform::Ads::AdNetwork* network = Network(); usingBannerAds && network) network->HideBanner();
}

// The rectangle and its position go straight to the network and the stored settings stay as they
// are, so a later displayBanner returns to the configured banner.
void AdsManager::displayRectangleAdOnTop() {
    if (Platform::Ads::AdNetwork* network = Network(); usingBannerAds && network)
        network->LoadBanner(BannerSize::Rectangle, BannerPosition::Top);
}

void AdsManager::displayRectangleAdOnBottom() {
    if (Platform::Ads::AdNetwork* network = Network(); usingBannerAds && network)
        network->LoadBanner(BannerSize::Rectangle, BannerPosition::Bottom);
}

void RegisterAdsManager(Engine::Engine& engine) {
    engine.AddSceneLoadedListener([](Engine::Scene&) {
        // Scene loads repeat while the manager persists across them, so it is created only when
        // none is registered.
        if (!AdsManager::instance) AdsManager::Create();
    });
    // The pages whose flag is on ask for an interstitial through the remote configuration.
    TOBUConfigs::hooks().showInterstitial = [] {
        // The manager is looked up at each call, not captured, so the hook keeps working after a
        // manager is replaced and does nothing while there is none.
        if (AdsManager* ads = AdsManager::Instance()) ads->showInterstitialAd();
    };
}

}  // namespace Lumora::Services
