#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/common/GameState.h"
#include "game/common/Goal.h"
#include "game/common/LevelEnums.h"
#include "platform/engine/Behaviour.h"

namespace Lumora::Game::UI {

// The in-game display of score, limit, goals and star bar. Until its widgets exist it keeps what it
// was last told in `shown`, which tests and tools read.
class GameUi : public Engine::Behaviour {
public:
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

    void SetLimitType(Common::LimitType type);
    void SetLimit(int amount);
    void SetLimit(std::string_view amount);
    void SetScore(int score);
    void SetGoals(const std::vector<std::unique_ptr<Common::Goal>>& goals, bool scaleImages);
    void InitializeProgressBar(int score1, int score2, int score3);
    void SetProgressBar(int score);
    // Refreshes every goal display; the chocolate goal's display is what completes that goal, the first
    // time it sees the last chocolate gone.
    void UpdateGoals(const Common::GameState& state);

    const Shown& shown() const { return shown_; }

private:
    Shown shown_;
    // The chocolate goals of the shown row. The level record owns them; the board shows the row anew
    // whenever it replaces that record.
    std::vector<Common::DestroyAllChocolateGoal*> chocolateGoals_;
};

}  // namespace Lumora::Game::UI
