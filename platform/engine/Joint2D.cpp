/*
 * Finds the body a joint moves by scanning its own object's components on each call, with nothing
 * cached.
 */
#include "platform/engine/Joint2D.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Rigidbody2D.h"

namespace Lumora::Engine {

Rigidbody2D* Joint2D::attachedRigidbody() const {
    for (const auto& component : gameObject().components()) {
        auto* body = ComponentCast<Rigidbody2D>(component.get());
        // A disabled body is passed over in favour of a later enabled one.
        if (body && body->enabled()) return body;
    }
    return nullptr;
}

}  // namespace Lumora::Engine
