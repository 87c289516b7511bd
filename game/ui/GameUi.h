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

namespace Lumora::Game::UI {

// The in-game display of score, limit, goals and star bar. Until its widgets exist it keeps what it
// was last told in `shown`, which tests and tools read.
class GameUi : public Common::BoardDisplay {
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
