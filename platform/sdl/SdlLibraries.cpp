#include "platform/sdl/SdlLibraries.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <string>
#include <string_view>

#include "platform/engine/Log.h"

namespace Lumora::Platform {
namespace {

// SDL falls back on its drivers without a display when no other opens; a window there is shown to
// no one, so one is taken only when asked for by name (as the tests and benchmarks do).
bool ShowsNothing(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy";
}

// SDL_VIDEODRIVER, from the environment or a hint, may list several drivers.
bool AskedFor(std::string_view driver) {
    const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return requested && std::string_view(requested).find(driver) != std::string_view::npos;
}

}  // namespace

SdlLibraries::SdlLibraries(bool video) : video_(video) {
    const Uint32 systems = video ? SDL_INIT_VIDEO | SDL_INIT_EVENTS : 0;
    if (SDL_Init(systems) != 0) {
        if (video)
            Engine::Log::Error(std::string("No display could be opened: ") + SDL_GetError());
        else
            Engine::Log::Error(std::string("SDL_Init failed: ") + SDL_GetError());
        return;
    }
    if (video) {
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!driver || (ShowsNothing(driver) && !AskedFor(driver))) {
            Engine::Log::Error("No display could be opened; --headless runs without one");
            SDL_Quit();
            return;
        }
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
