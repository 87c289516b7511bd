#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace Lumora::Engine {

Transform& Component::transform() const {
    return owner_->transform();
}

void Component::SetEnabled(bool enabled) {
    // Setting the current value again stops here, so the engine hears of real changes only, and
    // hears of them after the flag is stored.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (owner_ && Engine::Exists()) Engine::Get().OnComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy();
}

}  // namespace Lumora::Engine
