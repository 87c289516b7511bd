#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/common/BoardDisplay.h"
#include "game/common/GameState.h"
#include "game/common/Goal.h"
#include "game/common/LevelEnums.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Text.h"

namespace Lumora::Game::UI {

class ProgressBar;

// The in-game display of score, limit, goals and star bar. Its widgets are set in the scene; a board
// without them (tools) still keeps what it was last told in `shown`, which tests and tools read.
class GameUi : public Common::BoardDisplay {
public:
    static constexpr float kMovesLimitFontSize = 110;
    static constexpr float kTimeLimitFontSize = 72;

    Engine::Ref<Engine::GameObject> goalGroup;
    Engine::Ref<Engine::Text> limitTitleText;
    Engine::Ref<Engine::Text> limitText;
    Engine::Ref<Engine::Text> scoreText;
    Engine::Ref<ProgressBar> progressBar;
    std::string goalTemplate;
    Engine::Ref<Engine::GameObject> scoreGoalItem;
    Engine::Ref<Engine::Text> scoreGoalItemText;
    Engine::Ref<Engine::GameObject> scoreGoalOnlyItem;
    Engine::Ref<Engine::Text> scoreGoalOnlyItemText;

    struct Shown {
        Common::LimitType limitType = Common::LimitType::Moves;
        std::string limitTitle;
        std::string limitText;
        int score = 0;
        // The goals' texts, in order.
        std::vector<std::string> goals;
        bool goalImagesScaled = false;
        std::array<int, 3> starScores{};
        int progressBarScore = 0;
        int goalUpdates = 0;
    };

    void SetLimitType(Common::LimitType type) override;
    void SetLimit(int amount) override;
    void SetLimit(std::string_view amount) override;
    void SetScore(int score) override;
    void SetGoals(const std::vector<std::unique_ptr<Common::Goal>>& goals, bool scaleImages) override;
    void InitializeProgressBar(int score1, int score2, int score3) override;
    void SetProgressBar(int score) override;
    void UpdateGoals(const Common::GameState& state) override;

    const Shown& shown() const { return shown_; }

private:
    Shown shown_;
};

}  // namespace Lumora::Game::UI
