#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/sdl/SpritePixelCache.h"
#include "platform/sdl/TintedTexture.h"

namespace Lumora::Platform {

// Sprite textures rasterised at the pixel size they are drawn at. A sprite drawn at a new size close
// to one it has is drawn from that texture, scaled; only a size that stays for a few frames in a row
// is rasterised anew, so an animation that scales a sprite reuses a handful of textures. Large
// pictures (backdrops, panels) are rasterised on a worker thread and taken a fixed number of frames
// later, so they never stall a frame and the pictures drawn stay the same from run to run.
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
    // Keeps pictures as pixels for our own blitter instead of making textures (software renderer);
    // set before the first Get.
    void KeepPixels(bool keep) { keepPixels_ = keep; }
    // Keeps the pixels of large sprites rasterised at start-up in `folder`, for the next launch.
    void KeepPixelsIn(std::string folder) { pixels_ = SpritePixelCache(std::move(folder)); }
    // Whether a stand-in was drawn (or a picture still being rasterised left out) since the last
    // call: the picture then needs drawing again until the wanted size is ready, even if nothing on
    // screen moves.
    bool TakeStandInShown() {
        const bool shown = standInShown_;
        standInShown_ = false;
        return shown;
    }
    // Whether the last Get found the sprite still being rasterised with nothing to stand in for it.
    bool lastPending() const { return lastPending_; }

private:
    struct Sized {
        TintedTexture texture;
        std::uint64_t lastUsed = 0;
    };
    // A rasterisation running on a worker; its result is taken on frame `due`.
    struct Job {
        std::future<SDL_Surface*> surface;
        std::uint64_t key = 0;
        std::uint64_t due = 0;
    };
    struct Wanted {
        int frames = 0;  // frames in a row the size was asked for
        std::uint64_t lastFrame = 0;
    };
    struct Entry {
        bool missing = false;
        bool svg = true;
        bool runtime = false;  // a picture that arrived while the game runs: `file` is its sprite name
        std::string file;
        std::string svgText;  // read once, for rasterising at other sizes and naming kept pixels
        std::map<std::uint64_t, Sized> sizes;  // key: width << 32 | height
        // Sizes asked for and not rasterised yet; counted per size, so a sprite shown at two sizes in
        // one frame (a piece on the board and in the goal row) gets both.
        std::map<std::uint64_t, Wanted> wanted;
        std::vector<Job> jobs;
    };

    TintedTexture* Rasterise(Entry& entry, int width, int height);
    // Starts the rasterisation of a large size on a worker, once.
    void StartJob(Entry& entry, int width, int height);
    // Makes textures of the jobs due this frame, waiting for any still running.
    void TakeDueJobs(Entry& entry);
    TintedTexture* Store(Entry& entry, std::uint64_t key, SDL_Surface* surface);
    // The texture nearest in size to `key`, and whether it is close enough to be drawn scaled.
    std::pair<Sized*, bool> Nearest(Entry& entry, std::uint64_t key);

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
    bool lastPending_ = false;
    bool keepPixels_ = false;
};

}  // namespace Lumora::Platform
