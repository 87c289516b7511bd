#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "game/common/GameState.h"
#include "game/common/Goal.h"
#include "game/common/LevelEnums.h"
#include "platform/engine/Behaviour.h"

namespace Lumora::Game::Common {

// What the board shows of its level as it plays: limit, score, goals and the star bar. The level
// scene's heads-up display implements it; a board without one (tools, the rules alone) shows nothing.
class BoardDisplay : public Engine::Behaviour {
public:
    virtual void SetLimitType(LimitType type) = 0;
    virtual void SetLimit(int amount) = 0;
    // The countdown's "mm:ss" text, shown as it is.
    virtual void SetLimit(std::string_view amount) = 0;
    virtual void SetScore(int score) = 0;
    virtual void SetGoals(const std::vector<std::unique_ptr<Goal>>& goals, bool scaleImages) = 0;
    virtual void InitializeProgressBar(int score1, int score2, int score3) = 0;
    virtual void SetProgressBar(int score) = 0;
    // Refreshes every goal's count and tick from the state.
    virtual void UpdateGoals(const GameState& state) = 0;
};

}  // namespace Lumora::Game::Common
