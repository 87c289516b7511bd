/*
 * Walks from the object up to the root, multiplying alphas and clearing a flag once one enabled
 * group clears it.
 */
#include "platform/engine/ui/CanvasGroup.h"

#include "platform/engine/GameObject.h"

namespace Lumora::Engine {

GroupState EffectiveGroupState(const GameObject& object) {
    GroupState state;
    for (const GameObject* o = &object; o; o = o->parent()) {
        const CanvasGroup* group = o->GetComponent<CanvasGroup>();
        if (!group || !group->enabled()) continue;
        state.alpha *= group->alpha;
        state.interactable = state.interactable && group->interactable;
        state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
        // Checked after this group's own values are applied, so only the groups above it are left
        // out.
        if (group->ignoreParentGroups) break;
    }
    return state;
}

}  // namespace Lumora::Engine
