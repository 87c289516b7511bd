#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ui/Image.h"

namespace Lumora::Core {

// Flips a button's picture between its on and off looks.
class SpriteSwapper : public Engine::Component {
public:
    std::string enabledSprite;
    std::string disabledSprite;
    Engine::Ref<Engine::Image> image;

    void SwapSprite();
    // Shows the on or off look. (It hides the component switch of the same name; this component
    // has nothing to switch off.)
    void SetEnabled(bool on);

protected:
    void Awake() override;
};

}  // namespace Lumora::Core
