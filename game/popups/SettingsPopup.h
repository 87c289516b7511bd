#pragma once

#include <string>
#include <string_view>

#include "core/Popup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Toggle.h"

namespace Lumora::Game::Popups {

inline constexpr std::string_view kSettingsPopupTemplate = "Popups/SettingsPopup";

// The player's settings: avatar, sound and music switches, the progress reset, help and about.
// The avatar waits for Save; the switches act at once.
class SettingsPopup : public Core::Popup {
public:
    // Girl first, boy second.
    Engine::Ref<Engine::ToggleGroup> avatarToggleGroup;
    Engine::Ref<Engine::Slider> soundSlider;
    Engine::Ref<Engine::Slider> musicSlider;
    Engine::Ref<Engine::Selectable> resetProgressButton;
    Engine::Ref<Engine::Image> resetProgressImage;
    std::string resetProgressDisabledSprite = "UI/ButtonGrey";

    int currentAvatar = 0;
    int currentSound = 0;
    int currentMusic = 0;

    void OnGirlAvatarSelected();
    void OnBoyAvatarSelected();
    void OnSoundSliderValueChanged();
    void OnMusicSliderValueChanged();
    void OnSaveButtonPressed();
    void OnCloseButtonPressed();
    void OnResetProgressButtonPressed();
    void OnHelpButtonPressed();
    void OnInfoButtonPressed();

protected:
    void OnOpened() override;

private:
    void OpenAlert(std::string_view titleId, std::string_view textId);
};

void RegisterSettingsPopup(Engine::Engine& engine);

}  // namespace Lumora::Game::Popups
