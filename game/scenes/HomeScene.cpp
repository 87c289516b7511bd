/*
 * Runs the home screen's pages and buttons. Start picks the first page from the saved profile: the
 * menu for a player who has given a name, else the name page, which leads to the greeting and then
 * to the menu. Both routes end in ShowMenu, which also brings the sound and music icons in line
 * with the saved settings.
 */
#include "game/scenes/HomeScene.h"

#include "core/PageReport.h"
#include "core/SoundManager.h"
#include "core/SpriteSwapper.h"
#include "core/StringUtils.h"
#include "game/common/ProgressKeys.h"
#include "game/popups/DailyBonusPopup.h"
#include "game/popups/SettingsPopup.h"
#include "platform/engine/Engine.h"

namespace Lumora::Game::Scenes {
namespace {

void PlayButtonSound() {
    if (Core::SoundManager* sound = Core::SoundManager::instance.get()) sound->PlaySound("Button");
}

// The icon must be the button's first child and carry the swapper, as the layout builds it;
// otherwise the call does nothing.
void ShowSwitch(const Engine::Ref<Core::AnimatedButton>& button, bool on) {
    if (!button) return;
    const auto& children = button->gameObject().children();
    if (children.empty()) return;
    if (auto* swapper = children.front()->GetComponent<Core::SpriteSwapper>()) swapper->SetEnabled(on);
}

void SetActive(const Engine::Ref<Engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

void HomeScene::Awake() {
    instance = this;
}

// Clears the shared reference only while it still points here, so a newer home scene that has
// already taken it is left alone.
void HomeScene::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void HomeScene::Start() {
    // The key counts accepted names, so 0 means none has been given yet.
    if (Common::ProfileKeys::EnterPlayerName.Get() != 0) {
        ShowMenu();
        SetActive(enterPlayerNamePage, false);
        Core::PageReport::Send(Core::Pagetype::menu, 0);
    } else {
        SetActive(enterPlayerNamePage, true);
        SetActive(warningImg, false);
        // The keyboard comes up with the page, so the player can type at once.
        if (inputTxt) inputTxt->ActivateInputField();
    }
}

bool HomeScene::CloseTopmostOnBack() {
    if (BaseScene::CloseTopmostOnBack()) return true;
    Engine::GameObject* panel = languagePanel.get();
    // A hidden panel counts as closed, and false tells the caller that nothing here used the key.
    if (!panel || !panel->activeSelf()) return false;
    PlayButtonSound();
    panel->SetActive(false);
    return true;
}

void HomeScene::ShowMenu() {
    SetActive(menuPage, true);
    UpdateButtons();
}

void HomeScene::EnterPlayerName_OkayBtn() {
    PlayButtonSound();
    const std::string typed = inputTxt ? inputTxt->text() : std::string();
    if (typed.empty()) {
        SetActive(warningImg, true);
        return;
    }
    name = typed;
    Common::ProfileKeys::PlayerName.Set(name);
    // This count is what Start checks. It rises before the greeting shows, so a player who quits
    // during the greeting goes straight to the menu next time.
    Common::ProfileKeys::EnterPlayerName.Add(1);
    SetActive(enterPlayerNamePage, false);
    SetActive(krishnaPage, true);
    if (playerNameText) {
        // Only the greeting is shortened: a name of 20 letters is cut for display but saved whole.
        playerNameText->text = Core::StringUtils::ShortDisplayText(
            UpperFirst(Common::ProfileKeys::PlayerName.Get()), kShownNameLength);
    }
}

void HomeScene::KrishnaPage_OkayBtnClicked() {
    PlayButtonSound();
    SetActive(krishnaPage, false);
    ShowMenu();
    // Start reports the menu only when it opens it directly, so the first run reports it here.
    Core::PageReport::Send(Core::Pagetype::menu, 0);
}

void HomeScene::OnSettingsButtonPressed() {
    PlayButtonSound();
    OpenPopup<Popups::SettingsPopup>(std::string(kSettingsPopup));
}

void HomeScene::OnSoundButtonPressed() {
    if (Core::SoundManager* sound = Core::SoundManager::instance.get()) sound->ToggleSound();
    PlayButtonSound();  // after the switch, so turning sound on is heard and turning it off is not
    UpdateButtons();
}

void HomeScene::OnMusicButtonPressed() {
    PlayButtonSound();
    if (Core::SoundManager* sound = Core::SoundManager::instance.get()) sound->ToggleMusic();
    UpdateButtons();
}

// Only a stored value of 1 shows as on.
void HomeScene::UpdateButtons() {
    ShowSwitch(soundButton, Common::SoundKeys::SoundEnabled.Get() == 1);
    ShowSwitch(musicButton, Common::SoundKeys::MusicEnabled.Get() == 1);
}

void HomeScene::OnLanguageButtonPressed() {
    PlayButtonSound();
    if (Engine::GameObject* panel = languagePanel.get()) {
        panel->SetActive(true);
        panel->SetAsLastSibling();
        return;
    }
    // Made on the first press and kept. The back key merely hides it, so later presses show the
    // same panel again.
    languagePanel = Engine::Instantiate(kLanguagePanelTemplate, canvas.get());
}

std::string HomeScene::UpperFirst(std::string_view text) {
    return Core::StringUtils::UpperFirst(text);
}

void HomeScene::CheckDailyBonus() {
    // The delayed call uses this scene through a plain pointer.
    Invoke(
        "CheckDailyBonus", [this] { Popups::DailyBonusPopup::CheckDailyBonus(*this); },
        Popups::DailyBonusPopup::kCheckDelay);
}

}  // namespace Lumora::Game::Scenes
