#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct SDL_Surface;

namespace Lumora::Platform {

// Rasterised pixels of large SVG sprites, kept on disk between launches: the start screens'
// full-screen art takes far longer to rasterise (about 18 ms at 540 x 960, 90 ms at 1080 x 1920)
// than to read back. A file is named by a hash of the SVG's bytes and the size, so changed art never
// matches an old file; a file that fails any check is ignored and written anew.
class SpritePixelCache {
public:
    // An empty folder turns the cache off.
    explicit SpritePixelCache(std::string folder = {}) : folder_(std::move(folder)) {}

    // Whether a sprite of this size costs enough to rasterise to be worth a file.
    static bool Worth(int width, int height);
    // The pixels kept for that SVG at that size; null when there are none or the file is damaged.
    SDL_Surface* Load(std::string_view svg, int width, int height) const;
    // Keeps a rasterised surface of four bytes a pixel; best effort, written whole or not at all.
    void Save(std::string_view svg, const SDL_Surface& surface) const;

private:
    std::string FileFor(std::string_view svg, int width, int height) const;

    std::string folder_;
};

}  // namespace Lumora::Platform
