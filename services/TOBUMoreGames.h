#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "services/PromoPicture.h"

namespace Lumora::Services {

// The cached remote configuration the panel reads its games from.
inline constexpr std::string_view kRemoteConfigCacheFile = "Quarrylane.xml";
inline constexpr std::string_view kRemoteConfigRoot = "Tobuvale";

// The home screen's cross-promotion: a small icon shown at random, the large banner, and the panel
// of four promoted games it opens. Its games come from the cache of the last good configuration, so
// an offline launch still shows the texts of an earlier one.
class TOBUMoreGames : public Engine::Behaviour {
public:
    static inline Engine::Ref<TOBUMoreGames> instance;
    static constexpr int kPages = 4;
    static constexpr double kReadDelay = 1.5;
    static constexpr float kPageTweenTime = 0.6f;

    // One page of the panel.
    struct MoreGame {
        std::string MoreGamesImgLink;
        std::string GameTitleName;
        std::string GameTagLine;
        std::string GameDescription;
        std::string imageUrl;
        Engine::Ref<PromoPicture> MoreGamesImg;
        Engine::Ref<Engine::Text> gameNameText;
        Engine::Ref<Engine::Text> gametagTxt;
        Engine::Ref<Engine::Text> gameDescTxt;
    };

    // The maker's page in the app store.
    static constexpr std::string_view kPlayStoreMGLink = "market://search?q=pub:Lumora";
    std::string playStoreMGLink{kPlayStoreMGLink};
    std::array<MoreGame, kPages> moreGames;
    Engine::Ref<PromoPicture> LcAdImg;
    std::string LcAdLink;
    int showLcAd = 0;
    Engine::Ref<Engine::GameObject> lcAdObj;
    std::array<Engine::Ref<Engine::GameObject>, kPages> moreGamesIcon;
    std::array<Engine::Ref<PromoPicture>, kPages> moreGamesIconImg;
    std::array<Engine::Ref<Engine::Image>, kPages> dotObj;
    Engine::Ref<Engine::GameObject> moreGamesObj;
    Engine::Ref<Engine::GameObject> allMoreGames;
    int count = 0;
    int randNum = 0;
    int index = 0;
    std::array<float, kPages> val{};
    Engine::Color dotWhiteClr = Engine::Color::White();
    Engine::Color dotBlackClr{0.16f, 0.07f, 0.26f, 1};

    // Reads the games from the cache file and starts their pictures; without a cache the panel
    // keeps what it was built with. A missing part stops the reading there.
    void GetMoreGamesDataFromXML();
    void SetGameDetailsFromXMl();
    void EnableRandomMGIcon();
    void DisableRandomMGIcon();
    // The page reports' side: a page asks for the icon or takes it away, whether or not the panel
    // exists yet (the home page reports before its menu shows).
    static void SetIconWanted(bool wanted);
    // Opens the maker's page in the app store.
    static void ShowMoreGames();
    void ShowLCAd();
    void DisableLCAd();
    void MGIconClicked(int num);
    void TweenMoreGames(int myIndex);
    void EnableDotObj(int dotIndex);
    void NextBtnClicked();
    void PrevBtnClicked();
    void CloseBtn();
    void Mg1Clicked() { MgClicked(0); }
    void Mg2Clicked() { MgClicked(1); }
    void Mg3Clicked() { MgClicked(2); }
    void Mg4Clicked() { MgClicked(3); }
    void LcAdClicked();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void MgClicked(int page);
    void PageTo(int page);

    // The last page report asked for the icon (the home page does, before the panel has its data):
    // data that arrive later show it then.
    static inline bool iconWanted_ = false;
};

// Registers the panel under the template name the home screen makes it by.
void RegisterTOBUMoreGames(Engine::Engine& engine);

}  // namespace Lumora::Services
