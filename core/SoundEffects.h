#pragma once

#include <string_view>

#include "platform/engine/AudioClip.h"

namespace Lumora::Core {

// The synthesised clip of one effect name (kEffectNames) or of the flute tune; null for other names.
Engine::AudioClipPtr MakeEffectClip(std::string_view name);

}  // namespace Lumora::Core
