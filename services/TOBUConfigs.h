#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/PageReport.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Routine.h"
#include "platform/web/Web.h"

namespace Lumora::Services {

// The run-time switches from the remote configuration document, and the one place every screen
// reports the page it shows: interstitials by page, the menu ad, the rate and share prompts and the
// more-games icon follow from those reports. Lives in the start-up scene and survives scene loads.
class TOBUConfigs : public Engine::Behaviour {
public:
    // The screens below this layer report through Core::PageReport with the same values.
    using Pagetype = Core::Pagetype;
    enum class GameCategory {
        Action = 0,
        Puzzle = 1,
        Adventure = 2,
        Racing = 3,
        Simulation = 4,
        Parking = 5,
        TrainGame = 6,
        MegarampGames = 7,
        MatchThreeGames = 8,
        RunningGames = 9,
    };

    // The root element of the remote configuration and the name of its cache in the data folder.
    static constexpr std::string_view kDocumentRoot = "Tobuvale";
    static constexpr std::string_view kCacheFile = "Quarrylane.xml";
    // Popups opened by path through the active scene.
    static constexpr std::string_view kRatePopup = "Popups/RatePopup";
    static constexpr std::string_view kSharePopup = "Popups/SharePopup";
    static constexpr std::string_view kUpdateGamePopup = "Popups/UpdateGamePopup";

    // The live object; the last one created wins.
    static inline Engine::Ref<TOBUConfigs> instance;
    // The menu ad was shown in this run.
    static inline bool isMenuAdShown = false;

    // What the other services plug in (ads, menu ad and more games, prompts, daily rewards), set by
    // their modules' register functions; an entry left empty does nothing.
    struct Hooks {
        std::function<void()> showInterstitial;
        std::function<void()> showMenuAd;
        std::function<void()> enableRandomMGIcon;
        std::function<void()> disableRandomMGIcon;
        std::function<void()> showMoreGames;
        // Begun after each good configuration download.
        std::function<void()> beginMenuAdRoutine;
        std::function<void()> showDailyRewards;
        std::function<void()> rateOurGame;
        std::function<void()> shareOurGame;
        std::function<void()> privacyPolicy;
        std::function<void()> termsOfService;
    };
    static Hooks& hooks();

    Pagetype pagetype = Pagetype::none;
    GameCategory game_category = GameCategory::MatchThreeGames;
    float menuAdDelay = 2.0f;
    int WelcomeBonus = 100;
    int loadingTime = 3;
    std::string NextSceneName = "HomeScene";
    // Empty: the document shipped with the game's resources.
    std::string xmlLink;
    // The server the menu-ad documents' paths are added to; empty: the game's resources.
    std::string serverAddress;
    std::string MenuAdUrl;
    std::shared_ptr<Platform::Web::WebRequest> www;

    int showMenuAd = 0;
    int showAds = 0;
    int adsFrequencyInLvls = 0;
    std::string adsinPages;
    std::vector<float> adsInPageType;
    std::string RateLvlNum;
    std::string ShareLevelNum;
    std::vector<float> RateData;
    std::vector<float> ShareData;
    int levelNumber = 0;
    int levelCompleteCount = 0;
    std::string currentVersionNum;
    std::string bundleIdentifier;
    std::string armv7Num;
    std::string armv64Num;

    Engine::Ref<Engine::GameObject> welcomeBonusPopup;
    Engine::Ref<Engine::GameObject> loadingPage;
    Engine::Ref<Engine::GameObject> menuAdPopup;
    Engine::Ref<Engine::GameObject> RewardsPopup;
    Engine::Ref<Engine::GameObject> ExitPageObj;
    Engine::Ref<Engine::GameObject> ExitWithInternetObj;
    Engine::Ref<Engine::GameObject> UserAgreementPage;

    // Interstitials asked for in this run (for tests and tools).
    int interstitialsShown = 0;
    // The version check found another version and its popup waits for a screen to open on.
    bool updatePopupPending = false;

    void RunActions(Pagetype page, int lvlNum, int lvlScore);
    void ShowInterstitialAds();
    bool isWifi_OR_Data_Availble() const;
    void StartXMLDownloading();
    Engine::Routine DownloadXMLFromServer(float waittime);
    void GetXMlData();
    void ShowGameUpdatePopup();
    void ShowUserAgreement();
    void LoadNextScene();
    void ShowWelcomeBonusPopup();
    void ShowRateOrsharePopup();
    void ShowDailyRewards();
    void ShowRewardsUI();
    void HideRewardUI();
    void ShowSocialRewardsPopup();
    void RateOurGame();
    void ShareOurGame();
    void PrivacyPolicy();
    void TermsOfService();
    void ShowToast(const std::string& mystr);
    void ShowMoreGames();
    void ShowMenuAd();
    void ShowLeaderboard() {}
    void ShowAchievement() {}
    void GoogleSignIn() {}
    void TrackUser(const std::string&) {}
    void OpenLocalizePopup() {}

    // The menu-ad document's path for a category; empty for a value outside the table.
    static std::string_view MenuAdPath(GameCategory category);
    // The address fetched: --remote-config, else xmlLink, else the document shipped with the game.
    std::string DocumentAddress() const;
    // The server the menu-ad paths are added to: serverAddress, else the game's own folder of them.
    std::string ServerAddress() const;
    // The app's page in the store: the store's host (a setting) with the details path, or the store
    // app's own address when no host is set.
    static std::string StorePageAddress();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool PageFlag(std::size_t index) const;

    Engine::RoutineHandle download_;
    // Opens a popup by path on the active scene's controller; false when there is none to open it on.
    static bool OpenPopupOnScene(std::string_view path);
};

// The address `lumora --remote-config` gave for this run; empty: the setting.
void SetRemoteConfigOverride(std::string address);
const std::string& RemoteConfigOverride();

}  // namespace Lumora::Services
