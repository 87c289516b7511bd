#include "game/ui/GameUi.h"

namespace Lumora::Game::UI {

void GameUi::SetLimitType(Common::LimitType type) {
    shown_.limitType = type;
    shown_.limitTitle = type == Common::LimitType::Moves ? "Moves" : "Time";
}

void GameUi::SetLimit(int amount) {
    shown_.limitText = std::to_string(amount);
}

void GameUi::SetLimit(std::string_view amount) {
    shown_.limitText = amount;
}

void GameUi::SetScore(int score) {
    shown_.score = score;
}

void GameUi::SetGoals(const std::vector<std::unique_ptr<Common::Goal>>& goals, bool scaleImages) {
    shown_.goals.clear();
    for (const auto& goal : goals) {
        if (!goal) continue;
        shown_.goals.push_back(goal->ToString());
    }
    shown_.goalImagesScaled = scaleImages;
}

void GameUi::InitializeProgressBar(int score1, int score2, int score3) {
    shown_.starScores = {score1, score2, score3};
}

void GameUi::SetProgressBar(int score) {
    shown_.progressBarScore = score;
}

void GameUi::UpdateGoals(const Common::GameState& state) {
    ++shown_.goalUpdates;
}

}  // namespace Lumora::Game::UI
