/*
 * Works out which part kinds a component has and keeps the answer on its class, where PartKindsOf
 * looks first. Later components of that class then skip the casts.
 */
#include "platform/engine/ui/PartKinds.h"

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

// The tests are independent because kinds combine: an Image is also a Graphic, so it gets 16 + 32
// = 48.
unsigned Classify(const Component& c) {
    unsigned kinds = 0;
    if (ComponentCast<RectTransform>(&c)) kinds |= kPartRectTransform;
    if (ComponentCast<Canvas>(&c)) kinds |= kPartCanvas;
    if (ComponentCast<CanvasGroup>(&c)) kinds |= kPartCanvasGroup;
    if (ComponentCast<RectMask>(&c)) kinds |= kPartRectMask;
    if (ComponentCast<Graphic>(&c)) kinds |= kPartGraphic;
    if (ComponentCast<Image>(&c)) kinds |= kPartImage;
    if (ComponentCast<Text>(&c)) kinds |= kPartText;
    if (ComponentCast<ParticleSystem>(&c)) kinds |= kPartParticles;
    if (ComponentCast<SpriteRenderer>(&c)) kinds |= kPartSprite;
    return kinds;
}

}  // namespace

unsigned ClassifyParts(const Component& component) {
    const unsigned kinds = Classify(component);
    // A component without a class object has nowhere to keep the result and is classified on every
    // call.
    if (const ComponentClass* of = component.componentClass()) of->parts = kinds;
    return kinds;
}

}  // namespace Lumora::Engine
