#pragma once

#include <functional>

#include "platform/engine/Routine.h"
#include "platform/engine/ui/Image.h"

namespace Lumora::Core {

// Fades an image's alpha from its current value towards `target` over `duration` seconds of game
// time, then calls `done`. The last alpha written is the one before the fade reached its end;
// callers remove the image right after. Ends without `done` if the image is destroyed meanwhile.
Engine::Routine FadeImageAlpha(Engine::Ref<Engine::Image> image, float target, float duration,
                               std::function<void()> done);

}  // namespace Lumora::Core
