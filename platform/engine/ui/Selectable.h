#pragma once

#include "platform/engine/Behaviour.h"

namespace Lumora::Engine {

// Base of controls: accepts input only while interactable, enabled, active and not inside a
// non-interactable canvas group.
class Selectable : public Behaviour {
public:
    bool interactable = true;

    bool IsInteractable() const;
};

}  // namespace Lumora::Engine
