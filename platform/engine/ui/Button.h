#pragma once

#include "platform/engine/ui/EventList.h"
#include "platform/engine/ui/PointerEvents.h"
#include "platform/engine/ui/Selectable.h"

namespace Lumora::Engine {

// Runs its listeners on a primary-pointer click while interactable.
class Button : public Selectable, public PointerClickHandler {
public:
    EventList<> onClick;

    void OnPointerClick(const PointerEvent& event) override;
};

}  // namespace Lumora::Engine
