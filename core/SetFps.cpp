/*
 * Passes its frame rate on to FrameRate once, at start.
 */
#include "core/SetFps.h"

#include "core/FrameRate.h"

namespace Lumora::Core {

void SetFps::Start() {
    FrameRate::SetTarget(fps);
}

}  // namespace Lumora::Core
