#pragma once

#include <SDL.h>

namespace Lumora::Platform {

// Binds `slot` to the function `name` of a library opened with SDL_LoadObject; false when it lacks it.
template <class Function>
bool BindLoadedFunction(void* library, const char* name, Function& slot) {
    slot = reinterpret_cast<Function>(SDL_LoadFunction(library, name));
    return slot != nullptr;
}

}  // namespace Lumora::Platform
