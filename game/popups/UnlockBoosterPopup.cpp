/*
 * Fills the notice for the booster number held by LevelScene and stores that it was shown. Start
 * looks the number up in a table of sprites and word ids; closing only deactivates the panel.
 */
#include "game/popups/UnlockBoosterPopup.h"

#include <array>
#include <string_view>

#include "game/common/ProgressKeys.h"
#include "game/scenes/LevelScene.h"
#include "platform/engine/GameObject.h"
#include "platform/locale/Localization.h"

namespace Lumora::Game::Popups {

namespace {

struct Announcement {
    // A member pointer lets the constant table name a field, while the path itself is read from
    // the popup being filled.
    std::string UnlockBoosterPopup::*sprite;
    std::string_view name;
    std::string_view description;  // word id: "Congratulations! \n You have unlocked ... Booster."
};

// By booster number, 1 to 4.
constexpr std::array<Announcement, 4> kAnnouncements{{
    {&UnlockBoosterPopup::lollipopSprite, "Mace", "MaceUnlocked"},
    {&UnlockBoosterPopup::bombSprite, "Bomb", "BombUnlocked"},
    {&UnlockBoosterPopup::switchSprite, "Switch", "SwitchUnlocked"},
    {&UnlockBoosterPopup::colorBombSprite, "Color bomb", "ColorBombUnlocked"},
}};

}  // namespace

void UnlockBoosterPopup::Start() {
    const int booster = Scenes::LevelScene::boosterToUnlock;
    // Any other number leaves the panel and the stored flag unchanged. Number 2 reads index 1, the
    // bomb.
    if (booster < 1 || booster > static_cast<int>(kAnnouncements.size())) return;
    const Announcement& shown = kAnnouncements[static_cast<std::size_t>(booster - 1)];
    if (boosterImage) boosterImage->sprite = this->*shown.sprite;
    if (boosterNameText) boosterNameText->text = Platform::Locale::Text(shown.name);
    if (boosterDescriptionText) boosterDescriptionText->text = Platform::Locale::Text(shown.description);
    Common::BoosterKeys::BoosterUnlock(booster).Set(1);
}

void UnlockBoosterPopup::ClosePopupBtnClicked() {
    gameObject().SetActive(false);
}

}  // namespace Lumora::Game::Popups
