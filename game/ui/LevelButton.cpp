/*
 * Dresses a map button as current, played or locked by comparing its number with the newest open
 * level, and answers taps with a popup. The state is worked out once, in Start, so the number and
 * the references must be set before then, and later progress does not restyle the button. Start
 * keeps the result only as the button's sprite, which isLocked reads back when a tap comes in.
 */
#include "game/ui/LevelButton.h"

#include <array>

#include "core/CoreTemplates.h"
#include "core/FileUtils.h"
#include "game/common/Level.h"
#include "game/common/ProgressKeys.h"
#include "game/scenes/LevelScene.h"
#include "platform/engine/Engine.h"

namespace Lumora::Game::UI {

void LevelButton::Start() {
    instance = Engine::Ref<LevelButton>(this);
    const std::string number = std::to_string(numLevel);
    // Both labels get the number, then the branches below hide what does not fit: the current
    // level keeps blue, a played one pink, a locked one neither.
    for (Engine::Text* label : {numLevelTextBlue.get(), numLevelTextPink.get()}) {
        if (label) label->text = number;
    }
    const std::array<Engine::GameObject*, 3> stars{star1.get(), star2.get(), star3.get()};
    const int cur = Common::LevelKeys::NewestOpenLevel();
    Engine::Image* image = buttonImage.get();
    if (numLevel == cur) {
        if (image) image->sprite = currentButtonSprite;
        for (Engine::GameObject* star : stars) {
            if (star) star->SetActive(false);
        }
        if (shineAnimation) shineAnimation->SetActive(true);
        if (numLevelTextPink) numLevelTextPink->gameObject().SetActive(false);
    } else if (numLevel < cur) {
        if (image) image->sprite = playedButtonSprite;
        if (numLevelTextBlue) numLevelTextBlue->gameObject().SetActive(false);
        const int earned = Common::LevelKeys::LevelStars(numLevel).Get();
        // The range check also keeps the index inside the three stars. With 2 earned, star1 and
        // star2 turn yellow and star3 keeps its sprite.
        if (earned >= 1 && earned <= 3) {
            for (int i = 0; i < earned; ++i) {
                if (!stars[i]) continue;
                if (auto* starImage = stars[i]->GetComponent<Engine::Image>())
                    starImage->sprite = yellowStarSprite;
            }
        }
    } else {
        if (image) image->sprite = lockedButtonSprite;
        for (Engine::Text* label : {numLevelTextBlue.get(), numLevelTextPink.get()}) {
            if (label) label->gameObject().SetActive(false);
        }
        for (Engine::GameObject* star : stars) {
            if (star) star->SetActive(false);
        }
    }
}

// The locked sprite name must differ from the other two, or open levels would count as locked.
// Without an image the button counts as open.
bool LevelButton::isLocked() const {
    const Engine::Image* image = buttonImage.get();
    return image && image->sprite == lockedButtonSprite;
}

void LevelButton::OnButtonPressed() {
    levelNum = numLevel;
    if (isLocked()) return;
    Engine::GameObject* sceneObject = Engine::Engine::Get().Find("LevelScene");
    auto* scene = sceneObject ? sceneObject->GetComponent<Scenes::LevelScene>() : nullptr;
    if (!scene) return;
    // Lives come first, so a player with none sees the shop even if the level's file does not
    // exist.
    if (Common::LivesKeys::NumLives.Get() < 1) {
        scene->OpenPopup<Core::Popup>(std::string(Scenes::MapPopups::kBuyLivesNew));
    } else if (Core::FileUtils::FileExists(Common::Level::ResourcePath(numLevel))) {
        // The callback captures this copy, so it does not depend on the button still existing when
        // it runs.
        const int level = numLevel;
        scene->OpenPopup<Popups::StartGamePopup>(
            std::string(Scenes::MapPopups::kStartGame),
            [level](Popups::StartGamePopup& popup) { popup.LoadLevelData(level); });
    } else {
        scene->OpenPopup<Core::AlertPopup>(
            std::string(Core::kAlertPopupTemplate), [](Core::AlertPopup& alert) {
                alert.SetText(Platform::Locale::Text(Scenes::MapWords::kLevelMissing));
            });
    }
}

}  // namespace Lumora::Game::UI
