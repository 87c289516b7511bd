#pragma once

#include <functional>

namespace Lumora::Engine {
class Engine;
}

namespace Lumora::App {

inline constexpr const char* kDevGalleryScene = "DevGallery";

// Actions of the gallery that other modules provide; a button whose action is missing shows as not
// interactable.
struct GalleryHooks {
    std::function<void()> openStackedPopups;  // opens a popup, and from its open callback another above it
    std::function<void()> sceneFade;          // fades out to the gallery and back in
    std::function<void()> playSound;          // plays one effect
};
void SetGalleryHooks(GalleryHooks hooks);

// The developer's gallery: every sprite, every widget, the animator's states and a particle
// emitter, in one scrolling page.
void RegisterDevGallery(Engine::Engine& engine);

}  // namespace Lumora::App
