#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace Lumora::Engine {

// What a component is to the renderer and the event system, as bits: the frame walks every object
// and asks this of every component, so the answer is kept on the component's class, one load a call.
enum PartKind : unsigned {
    kPartRectTransform = 1u << 0,
    kPartCanvas = 1u << 1,
    kPartCanvasGroup = 1u << 2,
    kPartRectMask = 1u << 3,
    kPartGraphic = 1u << 4,
    kPartImage = 1u << 5,
    kPartText = 1u << 6,
    kPartParticles = 1u << 7,
    kPartSprite = 1u << 8,
};

// Works the kinds out and keeps them on the component's class.
unsigned ClassifyParts(const Component& component);

inline unsigned PartKindsOf(const Component& component) {
    const ComponentClass* of = component.componentClass();
    if (of && of->parts != ComponentClass::kPartsUnknown) return of->parts;
    return ClassifyParts(component);
}

// The first enabled component of `object` with `kind`, as T (which must match the kind).
template <class T>
T* FindPart(const GameObject& object, PartKind kind) {
    for (const auto& c : object.components()) {
        if ((PartKindsOf(*c) & kind) && c->enabled()) return static_cast<T*>(c.get());
    }
    return nullptr;
}

}  // namespace Lumora::Engine
