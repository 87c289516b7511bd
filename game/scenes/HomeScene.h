#pragma once

#include <string>
#include <string_view>

#include "core/AnimatedButton.h"
#include "core/BaseScene.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/Text.h"

namespace Lumora::Game::Scenes {

inline constexpr std::string_view kHomeScene = "HomeScene";
inline constexpr std::string_view kSettingsPopup = "Popups/SettingsPopup";
// Built by the language module; the home screen only opens it by name.
inline constexpr std::string_view kLanguagePanelTemplate = "Panels/LanguagePanel";
// Built by the reminders module and kept for the whole run once the home screen has made it.
inline constexpr std::string_view kNotificationsManagerTemplate = "LocalNotificationsManager";
inline constexpr std::string_view kLevelScene = "LevelScene";
// The more-games icon, banner and panel, built by the cross-promotion module on the menu page.
inline constexpr std::string_view kMoreGamesTemplate = "Panels/TOBUMoreGames";

// The home screen: the name asked for on the first run, a greeting once, then the menu.
class HomeScene : public Core::BaseScene {
public:
    static inline Engine::Ref<HomeScene> instance;

    Engine::Ref<Core::AnimatedButton> soundButton;
    Engine::Ref<Core::AnimatedButton> musicButton;
    std::string dateLastPlayedKey = "date_last_played";
    std::string dailyBonusDayKey = "daily_bonus_day";

    Engine::Ref<Engine::GameObject> menuPage;
    Engine::Ref<Engine::GameObject> enterPlayerNamePage;
    Engine::Ref<Engine::GameObject> krishnaPage;
    Engine::Ref<Engine::Text> playerNameText;
    Engine::Ref<Engine::InputField> inputTxt;
    Engine::Ref<Engine::GameObject> warningImg;
    std::string name;
    Engine::Ref<Engine::GameObject> languagePanel;

    // How many characters of a name the greeting shows before it cuts with an ellipsis.
    static constexpr std::size_t kShownNameLength = 16;

    void EnterPlayerName_OkayBtn();
    void KrishnaPage_OkayBtnClicked();
    void OnSettingsButtonPressed();
    void OnSoundButtonPressed();
    void OnMusicButtonPressed();
    void UpdateButtons();
    // Shows the language panel over the menu.
    void OnLanguageButtonPressed();
    static std::string UpperFirst(std::string_view text);
    // The map's daily-bonus check, for a home screen that offers the bonus itself.
    void CheckDailyBonus();
    // The back key closes the topmost popup, else the language panel.
    bool CloseTopmostOnBack() override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ShowMenu();
};

void RegisterHomeScene(Engine::Engine& engine);

}  // namespace Lumora::Game::Scenes
