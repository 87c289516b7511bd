#pragma once

#include "platform/engine/Animator.h"
#include "platform/engine/ui/EventList.h"
#include "platform/engine/ui/PointerEvents.h"
#include "platform/engine/ui/Selectable.h"

namespace Lumora::Core {

// The clickable control of the game's screens: a click plays "Pressed" and runs `onClick` a moment
// later; clicks in the half second after an accepted one are dropped.
class AnimatedButton : public Engine::Selectable, public Engine::PointerClickHandler {
public:
    static constexpr double kClickDelay = 0.1;
    static constexpr double kBlockTime = 0.5;

    Engine::EventList<> onClick;
    Engine::Ref<Engine::Animator> animator;
    bool blockInput = false;

    void OnPointerClick(const Engine::PointerEvent& event) override;

protected:
    void Start() override;
};

}  // namespace Lumora::Core
