#pragma once

#include "game/common/ComplimentType.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ui/Text.h"

namespace Lumora::Game::UI {

// The praise a cascade earns, popping up over the board for a moment.
class ComplimentText : public Engine::Behaviour {
public:
    static constexpr float kShownSeconds = 1.2f;

    Engine::Ref<Engine::Text> complimentImage;

    // Good, Super and Yummy have a word each; any other value keeps the word shown.
    void SetComplimentType(Common::ComplimentType type);
};

}  // namespace Lumora::Game::UI
