/*
 * Fills a level's card from the level's file and the stored star count, then answers its buttons.
 * LoadLevelData does the filling and picks one of three layouts, depending on whether the level
 * has a target score and other goals beside it. When the file does not load, it only sets
 * unreadable_, and OnOpened later closes the card. Play stores the card's level number on the
 * manager before the transition starts, where GameScene::LevelNum can find it.
 */
#include "game/popups/StartGamePopup.h"

#include <array>

#include "core/AlertPopup.h"
#include "core/BaseScene.h"
#include "core/CoreTemplates.h"
#include "core/FileUtils.h"
#include "core/SceneTransition.h"
#include "core/StringUtils.h"
#include "game/common/Level.h"
#include "game/common/ProgressKeys.h"
#include "game/common/VediveVuravManager.h"
#include "game/ui/GoalPicture.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/locale/Localization.h"

namespace Lumora::Game::Popups {

namespace {

constexpr Engine::Vec2 kGoalImageSize{100, 100};
constexpr float kGoalSpacing = 190;
constexpr std::string_view kLevelUnreadable = "This level could not be loaded.";

}  // namespace

void StartGamePopup::LoadLevelData(int levelNum) {
    numLevel = levelNum;
    if (levelText) levelText->text = Platform::Locale::Text("MapLevel") + " " + std::to_string(levelNum);

    // A count outside 1 to 3 changes no image. With 2, the first two images take the lit sprite
    // and the third keeps the one it has.
    const int stars = Common::LevelKeys::LevelStars(levelNum).Get();
    const std::array<Engine::Image*, 3> starImages{star1Image.get(), star2Image.get(), star3Image.get()};
    if (stars >= 1 && stars <= 3) {
        for (int i = 0; i < stars; ++i) {
            if (starImages[i]) starImages[i]->sprite = enabledStarSprite;
        }
    }

    auto loaded = Core::FileUtils::LoadJsonFile<Common::Level>(Common::Level::ResourcePath(levelNum));
    if (!loaded) {
        // The file is there but is no level: the card goes once it is on the stack, and an alert says so.
        Engine::Log::Error(loaded.Error());
        // The number and the stars are already filled in here; the goals, the target score and the
        // play button's position are left as they were.
        unreadable_ = true;
        return;
    }
    const Common::Level& level = loaded.Value();

    const Common::ReachScoreGoal* scoreGoal = nullptr;
    for (const auto& goal : level.goals) {
        if (const auto* score = dynamic_cast<const Common::ReachScoreGoal*>(goal.get())) {
            // Score goals get no icon. The first one supplies the target text, and further ones
            // are passed over.
            if (!scoreGoal) scoreGoal = score;
            continue;
        }
        // The loop goes on without a template or group, because a score goal may still follow in
        // the list.
        if (!goalTemplate || !goalGroup) continue;
        Engine::GameObject& icon = goalTemplate(goalGroup.get());
        icon.name = "Goal" + std::to_string(goalGroup->children().size());
        if (auto* image = icon.GetComponent<Engine::Image>()) image->sprite = UI::GoalPicture(*goal);
        if (auto* rect = icon.GetComponent<Engine::RectTransform>()) rect->SetSize(kGoalImageSize);
        if (auto* amount = icon.GetComponentInChildren<Engine::Text>())
            amount->text = std::to_string(UI::GoalAmount(*goal));
    }

    // The icons stand in one centred row.
    if (Engine::GameObject* group = goalGroup.get()) {
        const auto& icons = group->children();
        // The row is centred on x = 0: three icons start at -0.5 * 190 * 2 = -190 and stand at
        // -190, 0 and 190, two at -95 and 95. The check for an empty list keeps the unsigned size
        // from wrapping below zero.
        const float first = -0.5f * kGoalSpacing * static_cast<float>(icons.size() - (icons.empty() ? 0 : 1));
        for (std::size_t i = 0; i < icons.size(); ++i) {
            if (auto* rect = icons[i]->GetComponent<Engine::RectTransform>())
                rect->SetAnchoredPosition({first + kGoalSpacing * static_cast<float>(i), 0});
        }
    }

    // Grouped as the goals popup and the HUD show the same score, so the number reads the same on each.
    const std::string target = scoreGoal ? Core::StringUtils::FormatGrouped(scoreGoal->score) : std::string();
    // The size counts every goal, score goals included, so this layout needs the score goal to be
    // the sole entry.
    if (scoreGoal && level.goals.size() == 1) {
        if (scoreGoalGroup) scoreGoalGroup->SetActive(false);
        if (scoreGoalOnlyItem) scoreGoalOnlyItem->SetActive(true);
        if (scoreGoalOnlyItemText) scoreGoalOnlyItemText->text = target;
        MovePlayButtonTo(playButtonPositionNoScore.get());
    } else if (scoreGoal) {
        if (scoreGoalGroup) scoreGoalGroup->SetActive(true);
        if (scoreGoalAmountText) scoreGoalAmountText->text = target;
        if (scoreGoalOnlyItem) scoreGoalOnlyItem->SetActive(false);
        MovePlayButtonTo(playButtonPositionScore.get());
    } else {
        if (scoreGoalGroup) scoreGoalGroup->SetActive(false);
        if (scoreGoalOnlyItem) scoreGoalOnlyItem->SetActive(false);
        MovePlayButtonTo(playButtonPositionNoScore.get());
    }
}

void StartGamePopup::OnOpened() {
    if (!unreadable_) return;
    // Read before Close, so that nothing after it needs the card's members.
    Core::BaseScene* scene = parentScene.get();
    Close();
    if (scene) {
        scene->OpenPopup<Core::AlertPopup>(
            std::string(Core::kAlertPopupTemplate),
            [](Core::AlertPopup& alert) { alert.SetText(Platform::Locale::Text(kLevelUnreadable)); });
    }
}

void StartGamePopup::MovePlayButtonTo(const Engine::GameObject* anchor) {
    Core::AnimatedButton* button = playButton.get();
    if (!button || !anchor) return;
    // Local positions are copied, so the button lands on the anchor only if both are measured in
    // the same parent space.
    button->gameObject().transform().SetLocalPosition(anchor->transform().localPosition());
}

void StartGamePopup::OnPlayButtonPressed() {
    if (Common::VediveVuravManager* manager = Common::VediveVuravManager::instance)
        manager->lastSelectedLevel = numLevel;
    if (auto* transition = gameObject().GetComponent<Core::SceneTransition>())
        transition->PerformTransition();
}

void StartGamePopup::OnCloseButtonPressed() {
    Close();
}

}  // namespace Lumora::Game::Popups
