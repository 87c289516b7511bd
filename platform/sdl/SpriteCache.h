#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/sdl/SpritePixelCache.h"
#include "platform/sdl/TintedTexture.h"

namespace Lumora::Platform {

// Sprite textures rasterised at the pixel size they are drawn at. A sprite drawn at a new size
// first reuses its nearest texture; only a size that stays for a few frames is rasterised anew, so
// an animation that scales a sprite does not rasterise it every frame.
class SpriteCache {
public:
    explicit SpriteCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // A texture for `sprite` at about `width` x `height` pixels; null when the sprite is missing.
    TintedTexture* Get(std::string_view sprite, int width, int height);
    // Drops textures not used for a while; call once per drawn frame.
    void EndFrame();
    std::size_t textureCount() const;
    // Keeps the pixels of large sprites rasterised at start-up in `folder`, for the next launch.
    void KeepPixelsIn(std::string folder) { pixels_ = SpritePixelCache(std::move(folder)); }
    // Whether a stand-in was drawn since the last call: the picture then needs drawing again until
    // the wanted size has been rasterised, even if nothing on screen moves.
    bool TakeStandInShown() {
        const bool shown = standInShown_;
        standInShown_ = false;
        return shown;
    }

private:
    struct Sized {
        TintedTexture texture;
        std::uint64_t lastUsed = 0;
    };
    struct Entry {
        bool missing = false;
        bool svg = true;
        std::string file;
        std::string svgText;  // read once, for rasterising at other sizes and naming kept pixels
        std::map<std::uint64_t, Sized> sizes;  // key: width << 32 | height
        // Uses of each size not rasterised yet; counted per size, so a sprite shown at two sizes in
        // one frame (a piece on the board and in the goal row) gets both.
        std::map<std::uint64_t, int> wanted;
    };

    TintedTexture* Rasterise(Entry& entry, int width, int height);

    // Looked up by the draw command's name without copying it.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };

    SDL_Renderer* renderer_;
    SpritePixelCache pixels_;
    std::unordered_map<std::string, Entry, NameHash, std::equal_to<>> entries_;
    std::uint64_t frame_ = 0;
    bool standInShown_ = false;
};

}  // namespace Lumora::Platform
