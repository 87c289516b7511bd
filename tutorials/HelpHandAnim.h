#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Tween.h"

namespace Lumora::Tutorials {

// The pointing hand of a tutorial step: on its first frame it glides, in local coordinates, to
// (xVal, yVal) in `speed` seconds and repeats as `looptype` says. Each step has a hand of its own.
class HelpHandAnim : public Engine::Behaviour {
public:
    float xVal = 0;
    float yVal = 0;
    float speed = 1;
    Engine::LoopType looptype = Engine::LoopType::Loop;

protected:
    void Start() override;
    // A hidden hand stops gliding: its step is over.
    void OnDisable() override;
};

}  // namespace Lumora::Tutorials
