/*
 * Combines a control's own flag, its active state and its canvas group state, recomputed on each
 * call.
 */
#include "platform/engine/ui/Selectable.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/CanvasGroup.h"

namespace Lumora::Engine {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && EffectiveGroupState(gameObject()).interactable;
}

}  // namespace Lumora::Engine
