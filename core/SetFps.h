#pragma once

#include "platform/engine/Behaviour.h"

namespace Lumora::Core {

// Asks for `fps` frames a second when its scene starts.
class SetFps : public Engine::Behaviour {
public:
    int fps = 60;

protected:
    void Start() override;
};

}  // namespace Lumora::Core
