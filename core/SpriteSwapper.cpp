/*
 * Switches one Image between two sprite names; without an Image both operations do nothing.
 */
#include "core/SpriteSwapper.h"

#include "platform/engine/GameObject.h"

namespace Lumora::Core {

void SpriteSwapper::Awake() {
    image = gameObject().GetComponent<Engine::Image>();
}

void SpriteSwapper::SwapSprite() {
    if (!image) return;
    // Any sprite but the enabled one, even an unset one, becomes the enabled one.
    image->sprite = image->sprite == enabledSprite ? disabledSprite : enabledSprite;
}

void SpriteSwapper::SetEnabled(bool on) {
    if (image) image->sprite = on ? enabledSprite : disabledSprite;
}

}  // namespace Lumora::Core
