/*
 * Drives the start-up flow, fetches the remote configuration and reacts to page reports
 * afterwards. Start sets off two independent paths: a timer that leads to the agreement or welcome
 * page or the next scene, and a download whose document fills the switches. Screens report through
 * Core::PageReport to RunActions, which uses those switches to decide on ads and on the rate and
 * share popups. Work of other services goes through the shared hooks, and an empty hook does
 * nothing. The object outlives its scene, so page references are tested before use.
 */
#include "services/TOBUConfigs.h"

#include <charconv>
#include <filesystem>
#include <optional>

#include "core/BaseScene.h"
#include "core/Popup.h"
#include "core/Settings.h"
#include "core/ToastMessage.h"
#include "core/Transition.h"
#include "game/common/ProgressKeys.h"
#include "platform/engine/Application.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Store.h"
#include "platform/xml/XmlDocument.h"

namespace Lumora::Services {
namespace {

constexpr float kSceneFadeTime = 0.6f;
// The documents shipped with the game, laid out as on the server, so the whole flow works offline.
constexpr const char* kShippedServer = "RemoteConfig";
constexpr const char* kShippedDocument = "/Tobuvale.xml";
constexpr const char* kStoreDetailsPath = "/store/apps/details?id=";

std::string& OverrideAddress() {
    // Created on first use, so an override can be set early, whatever the order in which other
    // statics are initialized.
    static std::string address;
    return address;
}

// A number that is the whole text (an int is a whole number) and nothing else.
template <class T>
std::optional<T> ParseWhole(std::string_view text) {
    T value = 0;
    // from_chars accepts no leading space or plus sign and stops at the first character that does
    // not fit. "12a" therefore fails the end test, and so does "1.5" for an int, though it passes
    // for a float. A number too large for the type comes back as an error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Every part between separators read as a number; nothing when one is not a number or there are
// fewer than `least`.
std::optional<std::vector<float>> ParseList(std::string_view text, char separator, std::size_t least) {
    std::vector<float> numbers;
    while (true) {
        // "1_0_1" split at '_' gives {1, 0, 1}. A doubled or trailing separator leaves an empty
        // part, which ParseWhole refuses, and the whole list is refused with it.
        const std::size_t at = text.find(separator);
        const std::optional<float> number = ParseWhole<float>(text.substr(0, at));
        if (!number) return std::nullopt;
        numbers.push_back(*number);
        if (at == std::string_view::npos) break;
        text.remove_prefix(at + 1);
    }
    if (numbers.size() < least) return std::nullopt;
    return numbers;
}

bool MatchesEither(const std::vector<float>& levels, int level) {
    // Only the first two entries count, and a list that was never read is empty and matches no
    // level. Level numbers of ordinary size are exact as floats, so comparing with == works.
    return levels.size() >= 2 &&
           (levels[0] == static_cast<float>(level) || levels[1] == static_cast<float>(level));
}

void Run(const std::function<void()>& hook) {
    if (hook) hook();
}

// Reads the document's switches in their order; stops at the first missing or malformed part, with
// the values read before it kept. True when every part was read.
class SwitchReader {
public:
    // Both references are kept, so the document and the configs must outlive the reader.
    SwitchReader(const Platform::XmlDocument& document, TOBUConfigs& configs)
        : document_(document), configs_(configs) {}

    bool ReadAll() {
        // The && chain gives both the order and the early stop. If AdsFrequencyInLevels is
        // malformed, the versions, showMenuAd and showAds are already updated, while the page,
        // rate and share lists keep their old values. Moving an entry changes what survives a
        // broken document.
        return Text("GameVersion", "armv7", configs_.armv7Num) &&
               Text("GameVersion", "armv64", configs_.armv64Num) &&
               Int("ShowAds", "showMenuAd", configs_.showMenuAd) &&
               Int("ShowAds", "AdsActive", configs_.showAds) &&
               Int("ShowAds", "AdsFrequencyInLevels", configs_.adsFrequencyInLvls) &&
               List("AdsInPages", "pagetype", '_', 6, configs_.adsinPages, configs_.adsInPageType) &&
               List("RateUs", "RateLevelNum", ' ', 2, configs_.RateLvlNum, configs_.RateData) &&
               List("ShareUs", "ShareLevelNum", ' ', 2, configs_.ShareLevelNum, configs_.ShareData);
    }

private:
    std::optional<std::string> Find(std::string_view element, std::string_view attribute) {
        std::optional<std::string> value = document_.Attribute(
            std::string(TOBUConfigs::kDocumentRoot) + "/" + std::string(element), attribute);
        if (!value) Stop(element, attribute, "is missing");
        return value;
    }
    void Stop(std::string_view element, std::string_view attribute, std::string_view why) {
        Engine::Log::Warning("Remote configuration: " + std::string(element) + " " + std::string(attribute) +
                             " " + std::string(why) + "; the rest keeps its values");
    }
    bool Text(std::string_view element, std::string_view attribute, std::string& into) {
        std::optional<std::string> value = Find(element, attribute);
        if (!value) return false;
        into = std::move(*value);
        return true;
    }
    bool Int(std::string_view element, std::string_view attribute, int& into) {
        const std::optional<std::string> value = Find(element, attribute);
        if (!value) return false;
        const std::optional<int> number = ParseWhole<int>(*value);
        if (!number) {
            Stop(element, attribute, "is not a whole number");
            return false;
        }
        into = *number;
        return true;
    }
    bool List(std::string_view element, std::string_view attribute, char separator, std::size_t least,
              std::string& raw, std::vector<float>& into) {
        std::optional<std::string> value = Find(element, attribute);
        if (!value) return false;
        // The text is stored before it is parsed, so after a malformed list raw holds the new text
        // while the numbers keep their earlier values.
        raw = *value;
        std::optional<std::vector<float>> numbers = ParseList(*value, separator, least);
        if (!numbers) {
            Stop(element, attribute, "is not a list of at least " + std::to_string(least) + " numbers");
            return false;
        }
        into = std::move(*numbers);
        return true;
    }

    const Platform::XmlDocument& document_;
    TOBUConfigs& configs_;
};

}  // namespace

// Outranks both xmlLink and the server address in DocumentAddress; setting an empty string removes
// the override.
void SetRemoteConfigOverride(std::string address) {
    OverrideAddress() = std::move(address);
}

const std::string& RemoteConfigOverride() {
    return OverrideAddress();
}

TOBUConfigs::Hooks& TOBUConfigs::hooks() {
    // One set for the whole process, so hooks stay filled when one TOBUConfigs replaces another.
    static Hooks hooks;
    return hooks;
}

std::string_view TOBUConfigs::MenuAdPath(GameCategory category) {
    switch (category) {
        case GameCategory::Action:
            return "/commonmenuadxml/action.xml";
        case GameCategory::Puzzle:
            return "/commonmenuadxml/puzzle.xml";
        case GameCategory::Adventure:
            return "/commonmenuadxml/adventure.xml";
        case GameCategory::Racing:
            return "/commonmenuadxml/racing.xml";
        case GameCategory::Simulation:
            return "/commonmenuadxml/simulation.xml";
        case GameCategory::Parking:
            return "/commonmenuadxml/parking.xml";
        case GameCategory::TrainGame:
            return "/commonmenuadxml/train.xml";
        case GameCategory::MegarampGames:
            return "/commonmenuadxml/megaramp.xml";
        case GameCategory::MatchThreeGames:
            return "/commonmenuadxml/matchthree.xml";
        case GameCategory::RunningGames:
            return "/commonmenuadxml/running.xml";
    }
    // A value outside the enum gets an empty path, and Start then leaves MenuAdUrl empty.
    return {};
}

// The first address that is not empty wins. xmlLink is used whole, while the server address gets a
// path that starts with a slash, so it should not end in one.
std::string TOBUConfigs::DocumentAddress() const {
    if (!RemoteConfigOverride().empty()) return RemoteConfigOverride();
    if (!xmlLink.empty()) return xmlLink;
    return ServerAddress() + kShippedDocument;
}

std::string TOBUConfigs::ServerAddress() const {
    if (!serverAddress.empty()) return serverAddress;
    // Taking the error code keeps absolute() from throwing when the path cannot be resolved. The
    // folder becomes a file URL, so shipped documents go through the same request code as remote
    // ones.
    std::error_code error;
    const std::filesystem::path shipped =
        std::filesystem::absolute(std::filesystem::path(Engine::Resources::Root()) / kShippedServer, error);
    return Platform::Web::FileUrl(shipped.lexically_normal().string());
}

std::string TOBUConfigs::StorePageAddress() {
    const std::string host = Core::Settings::String("links/storeHost", "");
    const std::string& id = Engine::Application::identifier();
    // Without a configured host the address uses Android's market scheme, which opens the store
    // app; with one it is the host, the details path and the app's identifier.
    return host.empty() ? "market://details?id=" + id : host + kStoreDetailsPath + id;
}

void TOBUConfigs::Awake() {
    // One service answers the screens: an older copy would handle the same reports twice.
    if (instance && instance.get() != this) Engine::Destroy(instance->gameObject());
    // This works whenever the older copy's OnDestroy runs: if before this line, it clears the
    // instance and the listener, and both are set again here; if later, it finds another instance
    // and leaves them alone.
    instance = this;
    // Page reports and a waiting update popup concern later scenes, so the object has to survive
    // the scene change.
    Engine::DontDestroyOnLoad(gameObject());
    Engine::Application::KeepScreenAwake(true);
    // The listener holds a Ref and tests it, so a report that arrives after this object is gone is
    // ignored.
    Core::PageReport::SetListener(
        [self = Engine::Ref<TOBUConfigs>(this)](Pagetype page, int level, int score) {
            if (self) self->RunActions(page, level, score);
        });
}

void TOBUConfigs::Start() {
    // On the first frame rather than at creation, once the scene has set the server and category.
    const std::string_view path = MenuAdPath(game_category);
    MenuAdUrl = path.empty() ? std::string() : ServerAddress() + std::string(path);
    currentVersionNum = Engine::Application::version();
    bundleIdentifier = Engine::Application::identifier();
    // Without a stored consent the agreement page appears after a second, and the flow then waits
    // for GuestBtnClicked to call ShowWelcomeBonusPopup. With one, that same step runs after
    // loadingTime seconds.
    if (!Game::Common::PromptKeys::UserAgreement.Get()) {
        Invoke(
            "ShowUserAgreement", [this] { ShowUserAgreement(); }, 1.0);
    } else {
        Invoke(
            "ShowWelcomeBonusPopup", [this] { ShowWelcomeBonusPopup(); }, loadingTime);
    }
    // Runs beside the timer above; the next scene does not wait for it, so a slow or failed fetch
    // holds nothing up.
    StartXMLDownloading();
}

void TOBUConfigs::Update() {
    // An update popup asked for on the start-up scene opens on the first screen that can show it.
    if (updatePopupPending && OpenPopupOnScene(kUpdateGamePopup)) updatePopupPending = false;
}

void TOBUConfigs::OnDestroy() {
    // A copy that has already been replaced must not clear the listener of its successor.
    if (instance.get() == this) {
        instance = nullptr;
        Core::PageReport::SetListener({});
    }
    if (www && !www->isDone()) Platform::Web::Cancel(www);
}

// ----- the start-up steps -----

void TOBUConfigs::ShowUserAgreement() {
    if (loadingPage) loadingPage->SetActive(false);
    if (UserAgreementPage) UserAgreementPage->SetActive(true);
}

void TOBUConfigs::LoadNextScene() {
    Core::Transition::LoadLevel(NextSceneName, kSceneFadeTime, Engine::Color::Black());
}

void TOBUConfigs::ShowWelcomeBonusPopup() {
    // The gift page shows only while the WelcomeBonus key is unset and the scene supplied a page.
    // In that case the next scene is not loaded here and waits for a later call to LoadNextScene.
    if (!Game::Common::RewardKeys::WelcomeBonus.Get() && welcomeBonusPopup) {
        if (loadingPage) loadingPage->SetActive(false);
        welcomeBonusPopup->SetActive(true);
        return;
    }
    LoadNextScene();
}

// ----- the download -----

void TOBUConfigs::StartXMLDownloading() {
    // A fetch started again replaces the one in flight; other work of this object goes on.
    StopRoutine(download_);
    download_ = StartRoutine(DownloadXMLFromServer(0));
}

Engine::Routine TOBUConfigs::DownloadXMLFromServer(float) {
    // The address is read only after this pause, so fields changed just after the call still
    // count.
    co_await Engine::Wait(0.1);
    // Stopping the earlier routine does not end its request, so an unfinished one is cancelled
    // here before www is overwritten.
    if (www && !www->isDone()) Platform::Web::Cancel(www);
    www = Platform::Web::Get(DocumentAddress(), Platform::Web::RequestKind::Document,
                             std::string(kDocumentRoot));
    // Held here for the wait; the predicate takes a plain pointer, as this compiler destroys a
    // co_await's temporaries twice and a captured shared pointer would be released twice.
    const std::shared_ptr<Platform::Web::WebRequest> request = www;
    const Platform::Web::WebRequest* waitingOn = request.get();
    co_await Engine::WaitUntil([waitingOn] { return waitingOn->isDone(); });
    // www is still the request awaited above: only this routine replaces it, and a newer fetch
    // stops this one first.
    GetXMlData();
}

void TOBUConfigs::GetXMlData() {
    // The web layer has already refused anything that is not a whole document of ours.
    if (!www || !www->succeeded()) return;
    std::string error;
    const std::unique_ptr<Platform::XmlDocument> document = Platform::XmlDocument::Parse(www->text(), error);
    if (!document) return;
    const std::string& folder = Engine::Application::persistentDataPath();
    // The copy is written before the switches are read, so a document with a missing switch is
    // kept too. A failed write is only logged, and the document in memory is still used.
    if (!folder.empty()) {
        const std::string cache = (std::filesystem::path(folder) / kCacheFile).string();
        if (!Engine::WriteFileAtomically(cache, www->text(), error))
            Engine::Log::Warning("Remote configuration not kept in " + std::string(kCacheFile) + ": " +
                                 error);
    }
    // An incomplete document keeps the switches it managed to set, but starts neither the menu ad
    // routine nor the update check.
    if (!SwitchReader(*document, *this).ReadAll()) return;
    Run(hooks().beginMenuAdRoutine);
    ShowGameUpdatePopup();
}

void TOBUConfigs::ShowGameUpdatePopup() {
    // The versions are compared as text for equality, with no sense of newer or older: "2.1"
    // running against "2.0" for both builds asks for an update as well.
    if (currentVersionNum == armv7Num || currentVersionNum == armv64Num) return;
    updatePopupPending = true;
    // The start-up scene has no popup stack and goes away soon: the popup waits for the next screen.
    if (OpenPopupOnScene(kUpdateGamePopup)) updatePopupPending = false;
}

// ----- page reports -----

bool TOBUConfigs::PageFlag(std::size_t index) const {
    // The index is the page's place in the AdsInPages list: 0 menu, 1 level selection, 2 upgrade,
    // 3 level complete, 4 level fail, 5 pause. With showAds at 1, "1_0_0_1_0_0" lets through the
    // menu and level complete. The size test covers a list that has not been read yet.
    return showAds == 1 && index < adsInPageType.size() && adsInPageType[index] == 1.0f;
}

void TOBUConfigs::RunActions(Pagetype page, int lvlNum, int /*lvlScore*/) {
    // Kept in a member because ShowRateOrsharePopup runs a second after the report, and then uses
    // the latest level reported.
    levelNumber = lvlNum;
    switch (page) {
        case Pagetype::menu:
            if (loadingPage) loadingPage->SetActive(false);
            if (showMenuAd == 1 && isWifi_OR_Data_Availble())
                Invoke(
                    "ShowMenuAd", [this] { ShowMenuAd(); }, menuAdDelay);
            if (PageFlag(0)) ShowInterstitialAds();
            Run(hooks().enableRandomMGIcon);
            // Returns rather than breaks, because the hook after the switch would undo the icon
            // just enabled.
            return;
        case Pagetype::levelselection:
            HideRewardUI();
            if (PageFlag(1)) ShowInterstitialAds();
            ShowDailyRewards();
            break;
        case Pagetype::upgrade:
            HideRewardUI();
            if (PageFlag(2)) ShowInterstitialAds();
            break;
        case Pagetype::playarea:
            break;
        case Pagetype::levelcomplete:
            if (PageFlag(3)) {
                // With a frequency of 3, levels below 9 show an ad when the count reaches 3, 6, 9
                // and so on. A frequency of 0 shows none there, and testing for it first avoids a
                // remainder by zero. Completions from level 9 up also move the count.
                ++levelCompleteCount;
                // From level 9 every completion; below it every adsFrequencyInLvls-th one of the run.
                if (levelNumber >= 9 ||
                    (adsFrequencyInLvls != 0 && levelCompleteCount % adsFrequencyInLvls == 0))
                    ShowInterstitialAds();
            }
            Invoke(
                "ShowRateOrsharePopup", [this] { ShowRateOrsharePopup(); }, 1.0);
            break;
        case Pagetype::levelfail:
            if (PageFlag(4)) ShowInterstitialAds();
            break;
        case Pagetype::pause:
            if (PageFlag(5)) ShowInterstitialAds();
            break;
        case Pagetype::none:
        default:
            // An unknown page changes nothing but levelNumber; the icon stays as it was.
            return;
    }
    Run(hooks().disableRandomMGIcon);
}

void TOBUConfigs::ShowInterstitialAds() {
    // Goes up even when no hook is set, so it counts requests and not ads the player saw.
    ++interstitialsShown;
    Run(hooks().showInterstitial);
}

bool TOBUConfigs::isWifi_OR_Data_Availble() const {
    return Platform::Web::IsReachable();
}

void TOBUConfigs::ShowRateOrsharePopup() {
    // A level named in both lists opens both popups, the rate popup first.
    if (MatchesEither(RateData, levelNumber)) OpenPopupOnScene(kRatePopup);
    if (MatchesEither(ShareData, levelNumber)) OpenPopupOnScene(kSharePopup);
}

// True means the request is settled, not that a popup opened. False comes back only while there is
// no engine or no BaseScene, and Update then tries again on the next frame for a pending update
// popup.
bool TOBUConfigs::OpenPopupOnScene(std::string_view path) {
    if (!Engine::Engine::Exists()) return false;
    Engine::Engine& engine = Engine::Engine::Get();
    Core::BaseScene* scene = engine.FindObjectOfType<Core::BaseScene>();
    if (!scene) return false;
    if (!engine.HasTemplate(path)) {
        Engine::Log::Warning("No popup " + std::string(path) + " to open");
        return true;  // nothing will ever open it: waiting would not help
    }
    scene->OpenPopup<Core::Popup>(std::string(path));
    return true;
}

// ----- entry points the other services fill -----

void TOBUConfigs::ShowDailyRewards() {
    Run(hooks().showDailyRewards);
}

void TOBUConfigs::ShowRewardsUI() {
    // Held back on the menu and in the play area; ShowSocialRewardsPopup opens the same popup
    // without this test.
    if (pagetype == Pagetype::menu || pagetype == Pagetype::playarea) return;
    if (RewardsPopup) RewardsPopup->SetActive(true);
}

void TOBUConfigs::HideRewardUI() {
    if (RewardsPopup) RewardsPopup->SetActive(false);
}

void TOBUConfigs::ShowSocialRewardsPopup() {
    if (RewardsPopup) RewardsPopup->SetActive(true);
}

void TOBUConfigs::RateOurGame() {
    Run(hooks().rateOurGame);
}

void TOBUConfigs::ShareOurGame() {
    Run(hooks().shareOurGame);
}

void TOBUConfigs::PrivacyPolicy() {
    // The agreement page's privacy button ends here; with no hook set, the page just stays as it
    // is.
    Run(hooks().privacyPolicy);
}

void TOBUConfigs::TermsOfService() {
    Run(hooks().termsOfService);
}

void TOBUConfigs::ShowToast(const std::string& mystr) {
    Core::ToastMessage::Show(mystr);
}

void TOBUConfigs::ShowMoreGames() {
    Run(hooks().showMoreGames);
}

void TOBUConfigs::ShowMenuAd() {
    Run(hooks().showMenuAd);
}

}  // namespace Lumora::Services
