#pragma once

namespace Lumora::Platform {

// Initialises SDL (video and events only when a window is wanted), SDL_image and SDL_ttf for its
// lifetime.
class SdlLibraries {
public:
    explicit SdlLibraries(bool video);
    ~SdlLibraries();
    SdlLibraries(const SdlLibraries&) = delete;
    SdlLibraries& operator=(const SdlLibraries&) = delete;

    bool ok() const { return ok_; }

private:
    bool ok_ = false;
    bool video_ = false;
};

}  // namespace Lumora::Platform
