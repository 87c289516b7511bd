#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace Lumora::Core {

// Put on buttons and popups that leave their scene: fades out, loads `scene`, fades back in.
// Its first frame also switches the music to the menu tracks.
class SceneTransition : public Engine::Behaviour {
public:
    std::string scene = "<Insert scene name>";
    float duration = 1.0f;
    Engine::Color color = Engine::Color::Black();

    void PerformTransition();

protected:
    void Start() override;
};

}  // namespace Lumora::Core
