#pragma once

#include <SDL_mixer.h>

namespace Lumora::Platform {

// SDL2_mixer's functions the game uses, bound when the sound device first opens rather than when the
// program loads: the mixer pulls in a score of decoder libraries, and loading them held back the
// first frame by several milliseconds.
struct MixerLibrary {
    decltype(&Mix_OpenAudioDevice) OpenAudioDevice = nullptr;
    decltype(&Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_HookMusic) HookMusic = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;
};

// The library, loaded on the first call and kept; null, with a log line, when it or one of its
// functions is missing.
const MixerLibrary* LoadMixerLibrary();

}  // namespace Lumora::Platform
