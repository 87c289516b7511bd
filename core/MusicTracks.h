#pragma once

#include "platform/engine/AudioClip.h"

namespace Lumora::Core {

// The background tracks: pair `index` (0 to kMusicPairs - 1) shares its key and chords between the
// calm menu version and the livelier in-level one. Each loops seamlessly and lasts over 30 s.
Engine::AudioClipPtr MakeMenuTrack(int index);
Engine::AudioClipPtr MakeIngameTrack(int index);

}  // namespace Lumora::Core
