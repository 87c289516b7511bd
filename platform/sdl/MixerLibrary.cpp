/*
 * Opens the mixer library at run time and fills a table of its functions, all or nothing. Callers
 * get either a table with every slot bound or null, so they need to check only the one pointer.
 */
#include "platform/sdl/MixerLibrary.h"

#include <SDL.h>

#include <string>

#include "platform/engine/Log.h"
#include "platform/sdl/LoadedFunction.h"

namespace Lumora::Platform {
namespace {

constexpr const char* kMixerFile = "libSDL2_mixer-2.0.so.0";

template <class Function>
bool Bind(void* library, const char* name, Function& slot) {
    const bool bound = BindLoadedFunction(library, name, slot);
    if (!bound) Engine::Log::Warning(std::string("Audio disabled: the mixer has no ") + name);
    return bound;
}

const MixerLibrary* Load() {
    void* library = SDL_LoadObject(kMixerFile);
    if (!library) {
        Engine::Log::Warning(std::string("Audio disabled: ") + SDL_GetError());
        return nullptr;
    }
    // Static storage lets the returned pointer stay valid for the rest of the process.
    static MixerLibrary mixer;
    // The chain stops at the first function that is missing, so one warning is logged and the
    // later slots stay null.
    const bool bound = Bind(library, "Mix_OpenAudioDevice", mixer.OpenAudioDevice) &&
                       Bind(library, "Mix_QuerySpec", mixer.QuerySpec) &&
                       Bind(library, "Mix_AllocateChannels", mixer.AllocateChannels) &&
                       Bind(library, "Mix_HookMusic", mixer.HookMusic) &&
                       Bind(library, "Mix_HaltChannel", mixer.HaltChannel) &&
                       Bind(library, "Mix_FreeChunk", mixer.FreeChunk) &&
                       Bind(library, "Mix_CloseAudio", mixer.CloseAudio) &&
                       Bind(library, "Mix_QuickLoad_RAW", mixer.QuickLoad_RAW) &&
                       Bind(library, "Mix_PlayChannelTimed", mixer.PlayChannelTimed) &&
                       Bind(library, "Mix_Volume", mixer.Volume);
    return bound ? &mixer : nullptr;  // the library stays loaded: the process may open audio again
}

}  // namespace

const MixerLibrary* LoadMixerLibrary() {
    // Initialised once, even with several threads calling. A failure is remembered as well: later
    // calls return null without trying or logging again.
    static const MixerLibrary* const mixer = Load();
    return mixer;
}

}  // namespace Lumora::Platform
