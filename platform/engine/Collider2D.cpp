/*
 * Finds a collider's body by searching its object and then each parent. Nothing is cached, so a
 * body enabled or a parent changed counts from the next call.
 */
#include "platform/engine/Collider2D.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Rigidbody2D.h"

namespace Lumora::Engine {

Rigidbody2D* Collider2D::attachedRigidbody() const {
    for (const GameObject* object = &gameObject(); object; object = object->parent()) {
        for (const auto& component : object->components()) {
            auto* body = ComponentCast<Rigidbody2D>(component.get());
            if (body && body->enabled()) return body;
        }
    }
    return nullptr;
}

}  // namespace Lumora::Engine
