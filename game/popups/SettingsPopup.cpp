/*
 * Builds the settings card in code and handles its controls. The builder wires each control to a
 * SettingsPopup method through a Ref that is looked up at every call, and OnOpened then puts the
 * controls in their starting state. The sound and music switches pass their value to the sound
 * manager at once, while an avatar choice rests in currentAvatar until Save writes it to the
 * profile. Help and about share one alert, opened through parentScene.
 */
#include "game/popups/SettingsPopup.h"

#include "core/AlertPopup.h"
#include "core/BaseScene.h"
#include "core/CoreTemplates.h"
#include "core/SoundManager.h"
#include "game/common/ProgressKeys.h"
#include "game/common/VediveVuravManager.h"
#include "game/scenes/HomeScene.h"
#include "game/ui/MapWidgets.h"
#include "game/ui/MenuWidgets.h"
#include "platform/engine/Animator.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/locale/Localization.h"

namespace Lumora::Game::Popups {
namespace {

// Stays silent when there is no sound manager, so the handlers can call it without a check.
void PlayButtonSound() {
    if (Core::SoundManager* sound = Core::SoundManager::instance.get()) sound->PlaySound("Button");
}

Core::SoundManager* Sound() {
    return Core::SoundManager::instance.get();
}

namespace Widgets = UI::MenuWidgets;
using Engine::GameObject;

// A 0/1 slider drawn as a switch: a track, a green fill up to the knob, the knob.
Engine::Slider& MakeSwitchSlider(GameObject* parent, const char* name, Engine::Vec2 position) {
    GameObject& object = UI::MakeRect(name, parent, position, {220, 90}).gameObject();
    object.AddComponent<Engine::Image>().sprite = "UI/SwitchTrack";
    GameObject& fill = Widgets::MakeStretched(&object, "Fill");
    auto& fillImage = fill.AddComponent<Engine::Image>();
    fillImage.sprite = "UI/SwitchFill";
    // Neither the fill nor the knob takes touches, so a press on them is left to the track object,
    // which carries the Slider.
    fillImage.raycastTarget = false;
    GameObject& handle = UI::MakeRect("Handle", &object, {0, 0}, {96, 96}).gameObject();
    auto& knob = handle.AddComponent<Engine::Image>();
    knob.sprite = "UI/SliderHandle";
    knob.raycastTarget = false;
    auto& slider = object.AddComponent<Engine::Slider>();
    // Whole numbers leave the slider only its two ends, which lets the handlers cast the value to
    // int and compare it with 1.
    slider.wholeNumbers = true;
    slider.fillRect = fill.GetComponent<Engine::RectTransform>();
    slider.handleRect = handle.GetComponent<Engine::RectTransform>();
    return slider;
}

Engine::Toggle& MakeAvatarToggle(GameObject* parent, const char* name, Engine::Vec2 position,
                                 const char* sprite, Engine::ToggleGroup& group) {
    GameObject& object = UI::MakeRect(name, parent, position, {230, 230}).gameObject();
    // This image is fully transparent, so only the avatar and the ring are seen; the toggle's own
    // 230 by 230 rect is larger than the 200 by 200 picture.
    object.AddComponent<Engine::Image>().color = {1, 1, 1, 0};
    UI::MakeImage("Avatar", &object, sprite, {0, 0}, {200, 200});
    Engine::Image& ring = UI::MakeImage("Selected", &object, "UI/AvatarSelected", {0, 0}, {236, 236});
    auto& toggle = object.AddComponent<Engine::Toggle>();
    // The ring is the toggle's graphic, so it marks the avatar that is on.
    toggle.graphic = Engine::Ref<Engine::Graphic>(ring);
    toggle.SetGroup(&group);
    return toggle;
}

GameObject& BuildSettingsPopup(GameObject* parent) {
    const UI::PopupFrame frame = UI::MakePopupFrame("SettingsPopup", parent, {900, 1320}, "SettingsTitleID");
    GameObject& root = *frame.root;
    auto& popup = root.AddComponent<SettingsPopup>();
    Engine::Ref<SettingsPopup> self(&popup);
    // Turns a member function into a listener. The listener carries copies of the Ref and the
    // method pointer, so it needs nothing from this function's stack after the return, and it does
    // nothing once the Ref no longer gives a popup.
    const auto on = [self](void (SettingsPopup::*handler)()) {
        return [self, handler] {
            if (SettingsPopup* p = self.get()) (p->*handler)();
        };
    };
    frame.closeButton->onClick.AddListener(on(&SettingsPopup::OnCloseButtonPressed));
    GameObject& panel = root;

    UI::MakeWordLabel("AvatarLabel", &panel, "AvatarID", {0, 420}, {760, 70}, 46, Engine::Color::White());
    GameObject& avatars = UI::MakeRect("AvatarToggleGroup", &panel, {0, 250}, {600, 240}).gameObject();
    auto& group = avatars.AddComponent<Engine::ToggleGroup>();
    popup.avatarToggleGroup = &group;
    // Build order matters: the girl's toggle joins the group first and the boy's second, matching
    // the avatar numbers 0 and 1.
    MakeAvatarToggle(&avatars, "GirlAvatarToggle", {-150, 0}, "UI/AvatarGirl", group)
        .onValueChanged.AddListener([self](bool isOn) {
            // The listener hears of changes both ways; only a change to on counts as a choice.
            if (SettingsPopup* p = self.get(); p && isOn) p->OnGirlAvatarSelected();
        });
    MakeAvatarToggle(&avatars, "BoyAvatarToggle", {150, 0}, "UI/AvatarBoy", group)
        .onValueChanged.AddListener([self](bool isOn) {
            if (SettingsPopup* p = self.get(); p && isOn) p->OnBoyAvatarSelected();
        });

    struct SwitchRow {
        const char* iconName;
        const char* icon;
        const char* labelName;
        const char* wordId;
        const char* sliderName;
        float y;
        // A reference to the popup's own field, so storing the built slider through the row fills
        // soundSlider or musicSlider.
        Engine::Ref<Engine::Slider>& slider;
        void (SettingsPopup::*changed)();
    };
    for (const SwitchRow& row :
         {SwitchRow{"SoundIcon", "UI/IconSoundOn", "SoundLabel", "SoundID", "SoundSlider", 60,
                    popup.soundSlider, &SettingsPopup::OnSoundSliderValueChanged},
          SwitchRow{"MusicIcon", "UI/IconMusicOn", "MusicLabel", "MusicID", "MusicSlider", -90,
                    popup.musicSlider, &SettingsPopup::OnMusicSliderValueChanged}}) {
        UI::MakeImage(row.iconName, &panel, row.icon, {-330, row.y}, {110, 110});
        UI::MakeWordLabel(row.labelName, &panel, row.wordId, {-90, row.y}, {340, 90}, 48,
                          Engine::Color::White())
            .alignment = Engine::TextAnchor::MiddleLeft;
        Engine::Slider& slider = MakeSwitchSlider(&panel, row.sliderName, {270, row.y});
        // The field is set before the listener is added, because the handler reads the slider
        // through it and returns at once while it is null.
        row.slider = &slider;
        // The listener keeps its own copy of the handler, as the row is gone after the loop. The
        // float it receives is dropped, since the handler takes the value from the slider itself.
        const auto changed = on(row.changed);
        slider.onValueChanged.AddListener([changed](float) { changed(); });
    }

    Core::AnimatedButton& reset = UI::MakePillButton("ResetProgressButton", &panel, "UI/ButtonRed", {0, -260},
                                                     {700, 130}, "ResetProgressID");
    reset.onClick.AddListener(on(&SettingsPopup::OnResetProgressButtonPressed));
    popup.resetProgressButton = &reset;
    popup.resetProgressImage = reset.gameObject().GetComponent<Engine::Image>();

    UI::MakePillButton("HelpButton", &panel, "UI/ButtonBlue", {-175, -410}, {330, 120}, "HelpTitleID")
        .onClick.AddListener(on(&SettingsPopup::OnHelpButtonPressed));
    UI::MakePillButton("AboutButton", &panel, "UI/ButtonBlue", {175, -410}, {330, 120}, "AboutTitleID")
        .onClick.AddListener(on(&SettingsPopup::OnInfoButtonPressed));
    UI::MakePillButton("SaveButton", &panel, "UI/Button", {0, -560}, {480, 140}, "SaveID")
        .onClick.AddListener(on(&SettingsPopup::OnSaveButtonPressed));
    return root;
}

}  // namespace

void SettingsPopup::OnOpened() {
    Common::ProfileKeys::AvatarSelected.Set(1);
    if (Engine::ToggleGroup* group = avatarToggleGroup.get()) {
        const auto& toggles = group->toggles();
        for (std::size_t i = 0; i < toggles.size(); ++i) {
            if (toggles[i] && i != 1) toggles[i]->SetIsOn(false);
        }
        if (toggles.size() > 1 && toggles[1]) toggles[1]->SetIsOn(true);
    }
    // The stored flags are read afresh at each opening, so the switches also show a change made
    // elsewhere.
    if (soundSlider) soundSlider->SetValue(static_cast<float>(Common::SoundKeys::SoundEnabled.Get()));
    if (musicSlider) musicSlider->SetValue(static_cast<float>(Common::SoundKeys::MusicEnabled.Get()));
}

// The choice is only remembered here; the profile gets the number when OnSaveButtonPressed runs.
void SettingsPopup::OnGirlAvatarSelected() {
    currentAvatar = 0;
}

void SettingsPopup::OnBoyAvatarSelected() {
    currentAvatar = 1;
}

void SettingsPopup::OnSoundSliderValueChanged() {
    if (!soundSlider) return;
    // A slider at 1.0 becomes 1 and switches the sound on, at 0.0 it becomes 0 and switches it
    // off. The manager is told before the button sound is asked for, so the click is requested
    // under the new setting.
    currentSound = static_cast<int>(soundSlider->value());
    if (Core::SoundManager* sound = Sound()) sound->SetSoundEnabled(currentSound == 1);
    PlayButtonSound();
}

void SettingsPopup::OnMusicSliderValueChanged() {
    if (!musicSlider) return;
    currentMusic = static_cast<int>(musicSlider->value());
    if (Core::SoundManager* sound = Sound()) sound->SetMusicEnabled(currentMusic == 1);
    PlayButtonSound();
}

void SettingsPopup::OnSaveButtonPressed() {
    PlayButtonSound();
    Common::ProfileKeys::AvatarSelected.Set(currentAvatar);
    if (Core::SoundManager* sound = Sound()) {
        sound->SetSoundEnabled(currentSound == 1);
        sound->SetMusicEnabled(currentMusic == 1);
    }
    Scenes::HomeScene* home = Scenes::HomeScene::instance.get();
    // Only a home scene that opened this popup is refreshed. If another scene opened it, or no
    // home scene exists, the popup just closes.
    if (home && parentScene.get() == home) home->UpdateButtons();
    Close();
}

// Leaves currentAvatar unwritten, so a pick made without Save is dropped; changes to sound and
// music have acted already and stay.
void SettingsPopup::OnCloseButtonPressed() {
    PlayButtonSound();
    Close();
}

void SettingsPopup::OnResetProgressButtonPressed() {
    PlayButtonSound();
    // Every scene that opens this popup has a Loader, so the game manager is there.
    if (Common::VediveVuravManager* manager = Common::VediveVuravManager::instance) manager->ResetProgress();
    // Nothing in this class enables the button again, so one popup allows a single reset.
    if (resetProgressImage) resetProgressImage->sprite = resetProgressDisabledSprite;
    if (resetProgressButton) resetProgressButton->interactable = false;
}

void SettingsPopup::OnHelpButtonPressed() {
    PlayButtonSound();
    OpenAlert("HelpTitleID", "HelpTextID");
}

void SettingsPopup::OnInfoButtonPressed() {
    PlayButtonSound();
    OpenAlert("AboutTitleID", "AboutTextID");
}

void SettingsPopup::OpenAlert(std::string_view titleId, std::string_view textId) {
    Core::BaseScene* scene = parentScene.get();
    if (!scene) return;
    // The words are looked up now and copied into the callback, which then depends neither on this
    // popup nor on the two id views when the alert is filled.
    const std::string title = Platform::Locale::Text(titleId);
    const std::string text = Platform::Locale::Text(textId);
    scene->OpenPopup<Core::AlertPopup>(std::string(Core::kAlertPopupTemplate),
                                       [title, text](Core::AlertPopup& alert) {
                                           alert.SetTitle(title);
                                           alert.SetText(text);
                                       });
}

void RegisterSettingsPopup(Engine::Engine& engine) {
    engine.RegisterTemplate(std::string(kSettingsPopupTemplate), BuildSettingsPopup);
}

}  // namespace Lumora::Game::Popups
