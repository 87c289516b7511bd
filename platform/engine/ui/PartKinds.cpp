#include "platform/engine/ui/PartKinds.h"

#include <typeinfo>
#include <unordered_map>

#include "platform/engine/ParticleSystem.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectMask.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace Lumora::Engine {
namespace {

unsigned Classify(const Component& c) {
    unsigned kinds = 0;
    if (dynamic_cast<const RectTransform*>(&c)) kinds |= kPartRectTransform;
    if (dynamic_cast<const Canvas*>(&c)) kinds |= kPartCanvas;
    if (dynamic_cast<const CanvasGroup*>(&c)) kinds |= kPartCanvasGroup;
    if (dynamic_cast<const RectMask*>(&c)) kinds |= kPartRectMask;
    if (dynamic_cast<const Graphic*>(&c)) kinds |= kPartGraphic;
    if (dynamic_cast<const Image*>(&c)) kinds |= kPartImage;
    if (dynamic_cast<const Text*>(&c)) kinds |= kPartText;
    if (dynamic_cast<const ParticleSystem*>(&c)) kinds |= kPartParticles;
    if (dynamic_cast<const SpriteRenderer*>(&c)) kinds |= kPartSprite;
    return kinds;
}

}  // namespace

unsigned PartKindsOf(const Component& component) {
    // Main thread only, like the rest of the engine.
    static std::unordered_map<const std::type_info*, unsigned> cache;
    const std::type_info* type = &typeid(component);
    auto it = cache.find(type);
    if (it == cache.end()) it = cache.emplace(type, Classify(component)).first;
    return it->second;
}

}  // namespace Lumora::Engine
