#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ui/Text.h"
#include "services/PromoPicture.h"

namespace Lumora::Services {

class ExitPage;

// The menu-ad and exit-ad document as last received, in the data folder.
inline constexpr std::string_view kMenuAdCacheFile = "adsetup.xml";
inline constexpr std::string_view kMenuAdDocumentRoot = "GameCategory";

// The remote configuration's menu ad, exit prompts and back key, drawn above every scene. It lives
// beside TOBUConfigs for the whole run: TOBUConfigs starts the document's download after a good
// configuration and forwards the menu ad's calls here.
class TOBUMenuAd : public Engine::Behaviour {
public:
    static inline Engine::Ref<TOBUMenuAd> instance;
    // How long the menu ad stays before its close button grows in.
    static constexpr double kCloseButtonDelay = 3.0;
    static constexpr float kCloseButtonGrowTime = 0.35f;
    static constexpr std::string_view kHomeScene = "HomeScene";

    // One promoted game of the exit prompt.
    struct ExitAd {
        std::string ExitAdImgLink;
        std::string ExitAdImgUrl;
        std::string noOfDownloads;
        Engine::Ref<PromoPicture> ExitAdImg;
    };

    std::string MenuAdImageUrl;
    std::string MenuAdImageLink;
    Engine::Ref<PromoPicture> MenuAdImage;
    Engine::Ref<Engine::GameObject> menuAd_CloseBtn;
    Engine::Ref<Engine::GameObject> menuAdPopup;
    std::array<ExitAd, 3> exitAds;
    // The quit confirmation without ads, and the one with the three promoted games.
    Engine::Ref<Engine::GameObject> ExitPageObj;
    Engine::Ref<Engine::GameObject> ExitWithInternetObj;
    Engine::Ref<ExitPage> exitPage;

    // Fetches the document at `menuAdUrl`, keeps it as the cache file and reads the menu ad and the
    // three exit games from it; a failed request or a missing part stops it, keeping what was read.
    void GetMenuAdAndExitAdsXmlData(std::string menuAdUrl);
    bool isReadingDocument() const { return IsRunning(documentRoutine_); }

    void downloadMenuAdImg(std::string url);
    void downLoad_ExitAd1_Img(std::string url) { DownloadExitAdImg(0, std::move(url)); }
    void downLoad_ExitAd2_Img(std::string url) { DownloadExitAdImg(1, std::move(url)); }
    void downLoad_ExitAd3_Img(std::string url) { DownloadExitAdImg(2, std::move(url)); }

    // Shows the menu ad once per run (TOBUConfigs::isMenuAdShown), on the home screen, when the
    // configuration enables it.
    void ShowMenuAd(bool enabled);
    void EnableMenuADCloseBtn();
    void MenuAdClicked();
    void Close_MenuAd();

    // The back key: closes what is open on top, else asks whether to quit (with the three games
    // when the network is reachable).
    void OnBackKey();
    // A page of this object covers the screen (the menu ad or an exit prompt).
    bool AnyPageShown() const;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Routine ReadMenuAdDocument(std::string menuAdUrl);
    void DownloadExitAdImg(int index, std::string url);

    Engine::RoutineHandle documentRoutine_;
};

// The two quit confirmations of the back key.
class ExitPage : public Engine::Behaviour {
public:
    static inline Engine::Ref<ExitPage> _instance;

    std::array<Engine::Ref<Engine::Text>, 3> DownloadText;
    Engine::Ref<Engine::GameObject> exitWithInternetPopup;
    Engine::Ref<Engine::GameObject> exitwithoutInternetPopup;

    void Yes();
    void ExitWithInternet_NoBtnClicked();
    void ExitWithoutInternet_NoBtnClicked();
    void CloseExitWithInternet();
    void CloseExitWithoutInternet();
    void RateOurGameBtnClicked();
    // The three download counts of the exit games, as the document gives them.
    void AssignGameNameAndDownloadsForExitpage();
    void Game1Clicked() { GameClicked(0); }
    void Game2Clicked() { GameClicked(1); }
    void Game3Clicked() { GameClicked(2); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void GameClicked(int index);
};

void RegisterTOBUMenuAd(Engine::Engine& engine);

}  // namespace Lumora::Services
