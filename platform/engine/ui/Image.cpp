/*
 * Sizes an image's rectangle to its sprite's native size, changing nothing when that size is
 * unavailable or there is no RectTransform.
 */
#include "platform/engine/ui/Image.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/SpriteInfo.h"

namespace Lumora::Engine {

void Image::SetNativeSize() {
    const auto native = SpriteNativeSize(sprite);
    RectTransform* rt = gameObject().GetComponent<RectTransform>();
    if (!native || !rt) return;
    rt->SetSize(*native);
}

}  // namespace Lumora::Engine
