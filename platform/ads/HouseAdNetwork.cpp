/*
 * Plays a small ad network's part with pictures and labels on a canvas of its own, and reports to
 * the game through a listener. A load moves its ad from None to Loading and starts a timer on the
 * stage object; the timer's callback looks at the state again before it acts, because the ad may
 * have moved on meanwhile. Interstitials and videos then go from Ready to Showing and back to None
 * on closing, while a banner stays Ready and is switched on and off. The stage holds the objects
 * on screen and the network holds the states, so both must change together.
 */
#include "platform/ads/HouseAdNetwork.h"

#include <string>
#include <utility>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Tween.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/locale/Localization.h"

namespace Lumora::Platform::Ads {

using Engine::Color;
using Engine::GameObject;
using Engine::Vec2;

// Hosts the house network's overlays and timers on a canvas that survives scene loads.
class HouseAdStage final : public Engine::Behaviour {
public:
    // Null until Stage() sets it, and again once the network is destroyed. The routines and the
    // back key system test it before they call into the network.
    HouseAdNetwork* network = nullptr;
    Engine::Ref<GameObject> banner;
    Engine::Ref<GameObject> interstitial;
    Engine::Ref<GameObject> interstitialClose;
    Engine::Ref<GameObject> video;
    Engine::Ref<Engine::Text> countdown;
    Engine::Ref<Engine::Image> progress;

    // Real time, not game time: an ad runs on while the game is paused.
    void After(double seconds, std::function<void()> call) {
        // The callbacks capture the network's raw pointer, so AfterRoutine must find the network
        // still set before it runs one.
        StartRoutine(AfterRoutine(seconds, std::move(call)));
    }
    void StartCountdown() { countdown_ = StartRoutine(Countdown()); }
    void StopCountdown() { StopRoutine(countdown_); }

protected:
    void Awake() override {
        // The system captures this stage, so OnDestroy must remove it. It runs before the update
        // phase and consumes the key there, also when OnBack then does nothing, as for an
        // interstitial whose close button is not out yet.
        system_ = Engine::Engine::Get().AddSystem(Engine::FramePhase::BeforeUpdate, [this](double, double) {
            if (!network || !network->overlayShown() || !Engine::Input::backPressed()) return;
            Engine::Input::ConsumeBack();
            network->OnBack();
        });
    }
    void OnDestroy() override {
        if (system_ != 0) Engine::Engine::Get().RemoveSystem(system_);
        system_ = 0;
        // The strip goes with the stage, so the space the scenes kept clear for it is given back.
        Engine::Screen::SetReservedEdges(0, 0);
    }

private:
    Engine::Routine AfterRoutine(double seconds, std::function<void()> call) {
        // A delay of zero still waits for the next frame, so the call does not run inside the
        // method that asked for it. The Instant mode's video relies on this.
        if (seconds > 0)
            co_await Engine::WaitRealtime(seconds);
        else
            co_await Engine::NextFrame();
        if (network) call();
    }

    Engine::Routine Countdown();

    int system_ = 0;
    Engine::RoutineHandle countdown_;
};

namespace {

constexpr Color kInk{0.29f, 0.12f, 0.42f, 1};
constexpr Color kGold{1.0f, 0.88f, 0.45f, 1};

std::string Word(std::string_view id) {
    return Locale::Text(id);
}

std::string Formatted(std::string_view id, const std::string& value) {
    std::string text = Word(id);
    // Replaces the first {0} alone, 3 being its length: "Ends in {0}" with "7" becomes "Ends in
    // 7". A text without the mark is returned as it is.
    if (const auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
    return text;
}

Engine::RectTransform& Rect(const char* name, GameObject* parent, Vec2 position, Vec2 size) {
    Engine::RectTransform& rect = Engine::CreateUiObject(name, parent);
    rect.SetSize(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

Engine::RectTransform& Stretch(const char* name, GameObject* parent) {
    Engine::RectTransform& rect = Engine::CreateUiObject(name, parent);
    // Anchors on opposite corners with no size of its own make the object follow its parent's full
    // area at whatever size that has.
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    rect.SetAnchoredPosition({0, 0});
    return rect;
}

Engine::Image& Picture(const char* name, GameObject* parent, std::string sprite, Vec2 position, Vec2 size) {
    auto& image = Rect(name, parent, position, size).gameObject().AddComponent<Engine::Image>();
    image.sprite = std::move(sprite);
    return image;
}

Engine::Text& Label(const char* name, GameObject* parent, std::string text, Vec2 position, Vec2 size,
                    float fontSize, Color color = Color::White()) {
    auto& label = Rect(name, parent, position, size).gameObject().AddComponent<Engine::Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.bold = true;
    label.color = color;
    return label;
}

// The mark every house ad carries, so nobody takes it for part of the game.
void Badge(GameObject* parent, Vec2 position) {
    Engine::Image& badge = Picture("AdBadge", parent, "UI/AdBadge", position, {300, 84});
    badge.raycastTarget = false;
    Label("AdBadgeText", &badge.gameObject(), Word("ads.badge"), {0, 2}, {280, 70}, 34, kInk);
}

Engine::Button& CloseButton(const char* name, GameObject* parent, Vec2 position) {
    GameObject& object = Picture(name, parent, "UI/Close", position, {130, 130}).gameObject();
    return object.AddComponent<Engine::Button>();
}

// Destroying root takes the whole cover down; panel is the parent for what the caller adds, such
// as the close button.
struct CoverParts {
    GameObject* root = nullptr;
    GameObject* panel = nullptr;
};

// A full-screen cover: a dark backdrop that catches every touch, and a promotion panel on it.
CoverParts Cover(const char* name, GameObject& stage, const char* picture, std::string_view titleWord,
                 std::string_view bodyWord) {
    GameObject& root = Stretch(name, &stage).gameObject();
    root.AddComponent<Engine::Image>().color = {0.05f, 0.02f, 0.1f, 0.86f};
    GameObject& panel = Picture("AdPanel", &root, "UI/PopupPanel", {0, 0}, {940, 1300}).gameObject();
    Badge(&panel, {0, 560});
    Label("AdTitle", &panel, Word(titleWord), {0, 420}, {820, 120}, 66, kGold);
    Picture("AdPicture", &panel, picture, {0, 80}, {640, 480}).raycastTarget = false;
    Label("AdText", &panel, Word(bodyWord), {0, -290}, {800, 200}, 46);
    return {&root, &panel};
}

}  // namespace

// Shows the seconds left, waits one real second, then counts it unless the app is paused at that
// moment. Pausing is thus sampled once a second, and a pause that starts and ends between two
// samples costs nothing. Label and bar are looked up again on each round, since they may be gone
// after a wait.
Engine::Routine HouseAdStage::Countdown() {
    for (int left = HouseAdNetwork::kVideoSeconds; left > 0;) {
        if (Engine::Text* label = countdown.get())
            label->text = Formatted("ads.videoCountdown", std::to_string(left));
        if (Engine::Image* bar = progress.get())
            bar->fillAmount = 1 - static_cast<float>(left) / HouseAdNetwork::kVideoSeconds;
        co_await Engine::WaitRealtime(1.0);
        if (!network) co_return;
        // A video in the background stands still, as a player's would.
        if (!network->paused()) --left;
    }
    // Reached when the count has run out, which is what earns the reward.
    if (network) network->CloseVideo(true);
}

// The match is exact and case-sensitive, so "OK" gives nothing.
std::optional<HouseAdNetwork::Mode> HouseAdNetwork::ParseMode(std::string_view text) {
    if (text == "ok") return Mode::Ok;
    if (text == "fail") return Mode::Fail;
    if (text == "instant") return Mode::Instant;
    return std::nullopt;
}

float HouseAdNetwork::BannerHeight(BannerSize size) {
    switch (size) {
        case BannerSize::Large:
            return 280;
        case BannerSize::Rectangle:
            return 560;
        case BannerSize::Standard:
        case BannerSize::Smart:
            break;
    }
    // Standard and Smart share this height.
    return 150;
}

HouseAdNetwork::HouseAdNetwork(Mode mode) : mode_(mode) {}

HouseAdNetwork::~HouseAdNetwork() {
    // Done here as well as in the stage's OnDestroy, so the edges are released even when no stage
    // exists.
    Engine::Screen::SetReservedEdges(0, 0);
    if (HouseAdStage* stage = stage_.get()) {
        // Must come before the stage is let go: a routine or system that still runs on it then
        // stops at its null test instead of using a dead network.
        stage->network = nullptr;
        Engine::Destroy(stage->gameObject());
    }
}

// Returns the living stage or builds one at first need. Building one resets all three ad states.
HouseAdStage& HouseAdNetwork::Stage() {
    if (HouseAdStage* stage = stage_.get()) return *stage;
    // A stage from an earlier engine is gone with it: what it was showing or loading is too.
    banner_ = interstitial_ = video_ = State::None;
    GameObject& object = Engine::CreateGameObject(kStageName);
    auto& canvas = object.AddComponent<Engine::Canvas>();
    canvas.sortingOrder = kCanvasSortingOrder;
    // The banner stands in the strip the scenes keep clear; the covers take the whole screen.
    canvas.keepsClearOfReservedEdges = false;
    Engine::DontDestroyOnLoad(object);
    auto& stage = object.AddComponent<HouseAdStage>();
    stage.network = this;
    stage_ = &stage;
    return stage;
}

// A banner does not count, so the back key stays with the game while one is up.
bool HouseAdNetwork::overlayShown() const {
    return interstitial_ == State::Showing || video_ == State::Showing;
}

// ----- banner -----

void HouseAdNetwork::LoadBanner(BannerSize size, BannerPosition position) {
    HouseAdStage& stage = Stage();
    // The old strip and its reserved space go at once, not when the new banner is ready, so there
    // is no banner during the load.
    if (GameObject* old = stage.banner.get()) Engine::Destroy(*old);
    stage.banner = nullptr;
    Engine::Screen::SetReservedEdges(0, 0);
    bannerSize_ = size;
    bannerPosition_ = position;
    banner_ = State::Loading;
    stage.After(kLoadSeconds, [this] {
        // Two loads 0.3 seconds apart start two timers. The first to fire builds the strip, with
        // the size and position of the later call, and the second finds Ready and leaves.
        if (banner_ != State::Loading) return;
        if (mode_ == Mode::Fail) {
            banner_ = State::None;
            if (listener_) listener_->OnBannerLoadFailed("no house banner to show");
            return;
        }
        HouseAdStage& stage = Stage();
        const bool top = bannerPosition_ == BannerPosition::Top;
        Engine::RectTransform& strip = Engine::CreateUiObject(kBannerName, &stage.gameObject());
        // Both vertical anchors and the pivot sit on the same edge, so at position zero the strip
        // lies flush with it. The horizontal anchors span the width, so sizeDelta adds 0 there and
        // gives the height alone: a Standard banner at the top reaches 150 down from the top edge.
        strip.anchorMin = {0, top ? 1.0f : 0.0f};
        strip.anchorMax = {1, top ? 1.0f : 0.0f};
        strip.pivot = {0.5f, top ? 1.0f : 0.0f};
        strip.sizeDelta = {0, BannerHeight(bannerSize_)};
        strip.SetAnchoredPosition({0, 0});
        strip.gameObject().AddComponent<Engine::Image>().sprite = "UI/AdBanner";
        GameObject& content = Rect("AdBannerContent", &strip.gameObject(), {0, 0}, {1040, 130}).gameObject();
        Badge(&content, {-360, 0});
        Label("AdBannerText", &content, Word("ads.bannerText"), {160, 0}, {700, 120}, 40);
        stage.banner = &strip.gameObject();
        banner_ = State::Ready;
        // HideBanner may have been called during the load; its flag is applied here, so such a
        // banner arrives hidden. It also reserves the edge for one that is shown.
        ShowBannerStrip(!bannerHidden_);
        if (listener_) listener_->OnBannerLoaded();
    });
}

void HouseAdNetwork::DisplayBanner() {
    // The flag is kept even when no strip exists yet, and the load's callback reads it.
    bannerHidden_ = false;
    ShowBannerStrip(true);
}

void HouseAdNetwork::HideBanner() {
    bannerHidden_ = true;
    ShowBannerStrip(false);
}

void HouseAdNetwork::ShowBannerStrip(bool shown) {
    // Reads stage_ rather than calling Stage(), so showing or hiding with nothing loaded does not
    // create a canvas.
    GameObject* strip = stage_ ? stage_->banner.get() : nullptr;
    if (!strip) return;
    strip->SetActive(shown);
    // The scenes lay out clear of a banner that is up, so it hides none of their controls.
    const float height = shown ? BannerHeight(bannerSize_) : 0;
    const bool top = bannerPosition_ == BannerPosition::Top;
    // The first value is for the top edge, the second for the bottom. A Large banner at the top
    // gives 280 and 0, a Standard one at the bottom 0 and 150, and a hidden one clears both.
    Engine::Screen::SetReservedEdges(top ? height : 0, top ? 0 : height);
}

// ----- interstitial -----

void HouseAdNetwork::LoadInterstitial() {
    // An interstitial that is Ready may be loaded again, and it does not count as ready until that
    // load ends.
    if (interstitial_ == State::Loading || interstitial_ == State::Showing) return;
    // Comes before the state is set, because creating a stage would put it back to None.
    HouseAdStage& stage = Stage();
    interstitial_ = State::Loading;
    stage.After(kLoadSeconds, [this] {
        if (interstitial_ != State::Loading) return;
        if (mode_ == Mode::Fail) {
            interstitial_ = State::None;
            if (listener_) listener_->OnInterstitialLoadFailed("no house interstitial to show");
            return;
        }
        interstitial_ = State::Ready;
        if (listener_) listener_->OnInterstitialReady();
    });
}

void HouseAdNetwork::ShowInterstitial() {
    if (interstitial_ != State::Ready) return;
    HouseAdStage& stage = Stage();
    interstitial_ = State::Showing;
    // The previous interstitial left this true; without the reset the back key could close the new
    // one at once.
    interstitialClosable_ = false;
    const CoverParts cover = Cover(kInterstitialName, stage.gameObject(), "UI/AdInterstitialPicture",
                                   "ads.interstitialTitle", "ads.interstitialText");
    Engine::Button& close = CloseButton(kInterstitialCloseName, cover.panel, {400, 580});
    close.onClick.AddListener([this] {
        Touch();
        CloseInterstitial();
    });
    // Stays hidden until the delay below has passed, so there is nothing to tap before then.
    close.gameObject().SetActive(false);
    stage.interstitial = cover.root;
    stage.interstitialClose = &close.gameObject();
    if (listener_) listener_->OnInterstitialOpened();
    stage.After(kInterstitialCloseDelay, [this] {
        HouseAdStage* shown = stage_.get();
        GameObject* button = shown ? shown->interstitialClose.get() : nullptr;
        if (interstitial_ != State::Showing || !button) return;
        interstitialClosable_ = true;
        button->SetActive(true);
        button->transform().SetLocalScale(Engine::Vec3(0.3f, 0.3f, 1));
        // Grows the button from 0.3 to full size, a little past it on the way. Ignoring the time
        // scale keeps the button from staying small while game time stands still.
        Engine::Tweens::ScaleTo(*button, Engine::Vec3::One(), 0.35f)
            .SetEase(Engine::Ease::OutBack)
            .SetIgnoreTimeScale();
    });
}

void HouseAdNetwork::CloseInterstitial() {
    if (interstitial_ != State::Showing) return;
    // Set before the listener is told, so the game can load the next interstitial from inside
    // OnInterstitialClosed. Unlike the video, none is loaded here.
    interstitial_ = State::None;
    if (HouseAdStage* stage = stage_.get()) {
        if (GameObject* cover = stage->interstitial.get()) Engine::Destroy(*cover);
        stage->interstitial = stage->interstitialClose = nullptr;
    }
    if (listener_) listener_->OnInterstitialClosed();
}

// ----- rewarded video -----

void HouseAdNetwork::LoadVideo() {
    if (video_ != State::None || mode_ == Mode::Fail) return;
    video_ = State::Loading;
    Stage().After(kLoadSeconds, [this] {
        if (video_ != State::Loading) return;
        video_ = State::Ready;
        if (listener_) listener_->OnRewardedVideoAvailabilityChanged(true);
    });
}

void HouseAdNetwork::ShowRewardedVideo() {
    if (video_ != State::Ready) return;
    video_ = State::Showing;
    if (listener_) {
        listener_->OnRewardedVideoAvailabilityChanged(false);
        listener_->OnRewardedVideoOpened();
    }
    HouseAdStage& stage = Stage();
    // No cover is built in this mode, yet the state is Showing until the next frame, so the back
    // key is still taken.
    if (mode_ == Mode::Instant) {
        // Watched at once, in the next frame, as a network's events would come.
        stage.After(0, [this] { CloseVideo(true); });
        return;
    }
    const CoverParts cover =
        Cover(kVideoName, stage.gameObject(), "UI/AdVideoPicture", "ads.videoTitle", "ads.videoText");
    GameObject* parent = cover.panel;
    Engine::Image& track =
        Picture("RewardedVideoProgressTrack", parent, "UI/ProgressTrack", {0, -480}, {760, 60});
    track.raycastTarget = false;
    Engine::Image& bar =
        Picture("RewardedVideoProgress", &track.gameObject(), "UI/ProgressFill", {0, 0}, {740, 44});
    bar.type = Engine::ImageType::Filled;
    bar.fillAmount = 0;
    bar.raycastTarget = false;
    // The text starts empty because Countdown writes it before its first wait.
    stage.countdown = &Label(kVideoCountdownName, parent, "", {0, -400}, {760, 80}, 44, kGold);
    stage.progress = &bar;
    // Closing early is allowed and earns nothing.
    Engine::Button& close = CloseButton(kVideoCloseName, parent, {400, 580});
    close.onClick.AddListener([this] {
        Touch();
        CloseVideo(false);
    });
    stage.video = cover.root;
    // Comes last, since Countdown draws into the label and bar set above.
    stage.StartCountdown();
}

void HouseAdNetwork::CloseVideo(bool earned) {
    // Makes closing a one-time act: whichever of the countdown, the close button and the back key
    // comes first decides about the reward, and a later call does nothing.
    if (video_ != State::Showing) return;
    video_ = State::None;
    if (HouseAdStage* stage = stage_.get()) {
        // An earned close at the end of a countdown is called from that very routine, which then
        // returns by itself. An early close has to stop it from outside.
        if (!earned) stage->StopCountdown();
        if (GameObject* cover = stage->video.get()) Engine::Destroy(*cover);
        stage->video = nullptr;
        stage->countdown = nullptr;
        stage->progress = nullptr;
    }
    // The cover is gone before the reward lands, so the player sees what the reward did.
    if (listener_) {
        if (earned) listener_->OnRewardedVideoRewarded(kPlacement);
        listener_->OnRewardedVideoClosed();
    }
    LoadVideo();
}

// A video can be left at any time, without reward. An interstitial ignores the key for its first 3
// seconds, until its button appears.
void HouseAdNetwork::OnBack() {
    if (video_ == State::Showing) {
        Touch();
        CloseVideo(false);
    } else if (interstitial_ == State::Showing && interstitialClosable_) {
        Touch();
        CloseInterstitial();
    }
}

// Null ends the reports, as each call to the listener is guarded, while ads go on changing state.
// A listener set while a video is already Ready gets no availability event and has to ask for it.
void HouseAdNetwork::SetListener(AdListener* listener) {
    listener_ = listener;
    // The network keeps a rewarded video loaded from the moment the game listens.
    if (listener) LoadVideo();
}

}  // namespace Lumora::Platform::Ads
