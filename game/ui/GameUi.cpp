/*
 * Passes the board's limit, score, goals and star progress on to the widgets of a level. The
 * setters first store what they are told in the shown record and then update the widgets that
 * exist, so the record is complete without a scene. SetGoals rebuilds the goal row from a
 * template; UpdateGoals later hands the game state to the elements standing in that row.
 */
#include "game/ui/GameUi.h"

#include "core/LocalizedText.h"
#include "core/StringUtils.h"
#include "game/ui/GoalUiElement.h"
#include "game/ui/PlayWidgets.h"
#include "game/ui/ProgressBar.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"

namespace Lumora::Game::UI {

namespace {

void Show(const Engine::Ref<Engine::Text>& label, const std::string& text) {
    if (Engine::Text* shown = label.get()) shown->text = text;
}

void SetActive(const Engine::Ref<Engine::GameObject>& object, bool active) {
    if (Engine::GameObject* shown = object.get()) shown->SetActive(active);
}

}  // namespace

void GameUi::SetLimitType(Common::LimitType type) {
    shown_.limitType = type;
    // The record keeps a fixed English title whatever the language, while the widget below gets a
    // word id.
    shown_.limitTitle = type == Common::LimitType::Moves ? "Moves" : "Time";
    // The title follows the language, so it changes its word rather than its text.
    if (Engine::Text* title = limitTitleText.get()) {
        const char* word = type == Common::LimitType::Moves ? "play.moves" : "play.time";
        if (auto* localized = title->gameObject().GetComponent<Core::LocalizedText>()) {
            localized->SetWordId(word);
        } else {
            // A title without the localizing component gets the word's text once, here.
            title->text = Word(word);
        }
    }
    // The countdown's "mm:ss" needs a smaller face than a number of moves in the same box.
    if (Engine::Text* text = limitText.get()) {
        text->fontSize = type == Common::LimitType::Time ? kTimeLimitFontSize : kMovesLimitFontSize;
        text->wrap = false;
    }
}

void GameUi::SetLimit(int amount) {
    shown_.limitText = std::to_string(amount);
    Show(limitText, shown_.limitText);
}

void GameUi::SetLimit(std::string_view amount) {
    // Copies the characters, so the caller's view need not outlive the call.
    shown_.limitText = amount;
    Show(limitText, shown_.limitText);
}

void GameUi::SetScore(int score) {
    shown_.score = score;
    Show(scoreText, Core::StringUtils::FormatGrouped(score));
}

void GameUi::SetGoals(const std::vector<std::unique_ptr<Common::Goal>>& goals, bool scaleImages) {
    shown_.goals.clear();
    for (const auto& goal : goals) {
        // Empty entries are skipped here and in the loops below, so the list may contain null
        // goals.
        if (goal) shown_.goals.push_back(goal->ToString());
    }
    shown_.goalImagesScaled = scaleImages;

    Engine::GameObject* row = goalGroup.get();
    if (!row) return;
    // Destroying waits for the end of the frame; the old displays must not read the replaced record
    // before then.
    for (const auto& child : row->children()) {
        if (auto* element = child->GetComponent<GoalUiElement>()) element->currentGoal = nullptr;
        // Hidden at once, since the old elements would otherwise stay visible beside the new ones
        // until they are destroyed.
        child->SetActive(false);
        Engine::Destroy(*child);
    }

    const Common::ReachScoreGoal* scoreGoal = nullptr;
    int others = 0;
    for (const auto& goal : goals) {
        if (const auto* score = dynamic_cast<const Common::ReachScoreGoal*>(goal.get())) {
            // With several score goals the first one gives the number shown.
            if (!scoreGoal) scoreGoal = score;
        } else if (goal) {
            ++others;
        }
    }
    // A score goal has two possible places: one beside other goals and one for when it stands
    // alone. With a score goal and two others the first is active, with just the score goal the
    // second, and without a score goal neither.
    SetActive(scoreGoalItem, scoreGoal && others > 0);
    SetActive(scoreGoalOnlyItem, scoreGoal && others == 0);
    if (scoreGoal)
        Show(others > 0 ? scoreGoalItemText : scoreGoalOnlyItemText,
             Core::StringUtils::FormatGrouped(scoreGoal->score));

    // Side by side, centred in the row.
    constexpr float kSpacing = 130;
    // The first position lies half the row's width left of the centre: two unscaled goals stand at
    // -65 and 65.
    float x = -kSpacing * static_cast<float>(others - 1) / 2;
    for (const auto& goal : goals) {
        // Score goals have their own item above and take no place in the row.
        if (!goal || dynamic_cast<const Common::ReachScoreGoal*>(goal.get())) continue;
        Engine::GameObject* made = Engine::Instantiate(goalTemplate, row);
        auto* element = made ? made->GetComponent<GoalUiElement>() : nullptr;
        // Skipped before x moves on, so a goal whose element cannot be made leaves no gap.
        if (!element) continue;
        element->Fill(*goal);
        if (Engine::Image* image = element->image.get()) {
            if (auto* rect = image->gameObject().GetComponent<Engine::RectTransform>())
                rect->sizeDelta = {75, 75};
        }
        if (auto* rect = made->GetComponent<Engine::RectTransform>()) rect->SetAnchoredPosition({x, 0});
        // Shrinking needs both the caller's flag and at least three goals; one or two keep their
        // full size.
        if (scaleImages && others >= 3) made->transform().SetLocalScale({0.8f, 0.8f, 1});
        x += kSpacing * (scaleImages && others >= 3 ? 0.8f : 1.0f);
    }
}

void GameUi::InitializeProgressBar(int score1, int score2, int score3) {
    shown_.starScores = {score1, score2, score3};
    // The record holds the three star scores even if there is no bar to fill.
    if (ProgressBar* bar = progressBar.get()) bar->Fill(score1, score2, score3);
}

void GameUi::SetProgressBar(int score) {
    shown_.progressBarScore = score;
    if (ProgressBar* bar = progressBar.get()) bar->UpdateProgressBar(score);
}

void GameUi::UpdateGoals(const Common::GameState& state) {
    // Counts the calls, also those that find no row to update.
    ++shown_.goalUpdates;
    Engine::GameObject* row = goalGroup.get();
    if (!row) return;
    for (const auto& child : row->children()) {
        // Children of the row without a goal element are passed over.
        if (auto* element = child->GetComponent<GoalUiElement>()) element->UpdateGoal(state);
    }
}

}  // namespace Lumora::Game::UI
