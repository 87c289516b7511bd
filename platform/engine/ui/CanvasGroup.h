#pragma once

#include "platform/engine/Component.h"

namespace Lumora::Engine {

// Settings for a whole subtree: its alpha multiplies every graphic below; when not interactable
// no control below accepts input; when not blocking raycasts nothing below catches the pointer.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    // Ignores the groups above this one.
    bool ignoreParentGroups = false;
};

// The combined effect of every enabled group from `object` up to its root.
class GameObject;
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState EffectiveGroupState(const GameObject& object);

}  // namespace Lumora::Engine
