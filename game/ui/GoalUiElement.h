#pragma once

#include <string>
#include <string_view>

#include "game/common/GameState.h"
#include "game/common/Goal.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace Lumora::Game::UI {

// The template of one goal display, under this name.
inline constexpr std::string_view kGoalUiElementTemplate = "UI/GoalUiElement";

// One goal of the goal row: what is to be collected, how many are left, and a tick once met (a cross
// in the end popups for a goal missed).
class GoalUiElement : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Image> image;
    Engine::Ref<Engine::Text> amountText;
    Engine::Ref<Engine::Image> tickImage;
    Engine::Ref<Engine::Image> crossImage;
    bool isCompleted = false;
    // The level record owns the goal; the row is rebuilt whenever the record is replaced.
    const Common::Goal* currentGoal = nullptr;
    int targetAmount = 0;
    int currentAmount = 0;

    virtual void Fill(const Common::Goal& goal);
    virtual void UpdateGoal(const Common::GameState& state);
    void SetCompletedTick(bool completed);

protected:
    void Awake() override;
};

void RegisterGoalUiElement(Engine::Engine& engine);

}  // namespace Lumora::Game::UI
