#pragma once

#include <string>

#include "core/AnimatedButton.h"
#include "core/Popup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace Lumora::Game::Popups {

// A level's card before it starts: its number, the stars earned, its goals and target score, and the
// play button that leads into the level.
class StartGamePopup : public Core::Popup {
public:
    // Builds one goal icon under `parent`: an image (sized by the popup) with the goal's amount.
    using GoalTemplate = Engine::GameObject& (*)(Engine::GameObject* parent);

    Engine::Ref<Engine::Text> levelText;
    std::string enabledStarSprite = "UI/Star";
    Engine::Ref<Engine::Image> star1Image, star2Image, star3Image;
    GoalTemplate goalTemplate = nullptr;
    Engine::Ref<Engine::GameObject> goalGroup;
    Engine::Ref<Engine::GameObject> scoreGoalGroup;
    Engine::Ref<Engine::Text> scoreGoalAmountText;
    Engine::Ref<Engine::GameObject> scoreGoalOnlyItem;
    Engine::Ref<Engine::Text> scoreGoalOnlyItemText;
    Engine::Ref<Core::AnimatedButton> playButton;
    Engine::Ref<Engine::GameObject> playButtonPositionScore;
    Engine::Ref<Engine::GameObject> playButtonPositionNoScore;
    int numLevel = 0;

    // Fills the card from the level's file and the stored stars. For a file that does not load as a
    // level the card closes and an alert says so.
    void LoadLevelData(int levelNum);
    void OnPlayButtonPressed();
    void OnCloseButtonPressed();

protected:
    void OnOpened() override;

private:
    void MovePlayButtonTo(const Engine::GameObject* anchor);

    bool unreadable_ = false;
};

}  // namespace Lumora::Game::Popups
