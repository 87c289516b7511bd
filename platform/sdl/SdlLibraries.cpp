#include "platform/sdl/SdlLibraries.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <string>

#include "platform/engine/Log.h"

namespace Lumora::Platform {

SdlLibraries::SdlLibraries(bool video) : video_(video) {
    const Uint32 systems = video ? SDL_INIT_VIDEO | SDL_INIT_EVENTS : 0;
    if (SDL_Init(systems) != 0) {
        Engine::Log::Error(std::string("SDL_Init failed: ") + SDL_GetError());
        return;
    }
    // SVG support is built into SDL_image; PNG needs its loader.
    IMG_Init(IMG_INIT_PNG);
    if (TTF_Init() != 0) Engine::Log::Warning(std::string("TTF_Init failed: ") + TTF_GetError());
    ok_ = true;
}

SdlLibraries::~SdlLibraries() {
    if (!ok_) return;
    if (TTF_WasInit()) TTF_Quit();
    IMG_Quit();
    SDL_Quit();
}

}  // namespace Lumora::Platform
