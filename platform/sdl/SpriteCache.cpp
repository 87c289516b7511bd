#include "platform/sdl/SpriteCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/engine/Log.h"
#include "platform/engine/ui/SpriteInfo.h"
#include "platform/sdl/PixelBlend.h"

namespace Lumora::Platform {
namespace {

constexpr int kWorkerPixels = 200 * 200;
constexpr int kFullScreenPixels = 512 * 512;
// A worker's picture is taken this many drawn frames after it was asked for, waiting if need be, so
// what each frame shows does not depend on the machine's speed: a panel in a few frames, a backdrop
// (five times the pixels) later.
constexpr std::uint64_t kFramesForPanel = 4;
constexpr std::uint64_t kFramesForBackdrop = 10;
constexpr std::uint64_t kFramesKept = 300;
constexpr int kMaxSide = 4096;
// Pixels are kept on disk only for what the first screens draw, not for every size a resize makes.
constexpr std::uint64_t kStartUpFrames = 120;

std::uint64_t KeyOf(int w, int h) {
    return (static_cast<std::uint64_t>(w) << 32) | static_cast<std::uint32_t>(h);
}
int WidthOf(std::uint64_t key) {
    return static_cast<int>(key >> 32);
}
int HeightOf(std::uint64_t key) {
    return static_cast<int>(key & 0xFFFFFFFFu);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return in ? text.str() : std::string();
}

// Pictures this large take a millisecond or more to rasterise: they go to a worker.
bool Large(int width, int height) {
    return static_cast<long>(width) * height >= kWorkerPixels;
}

// Pictures that cover most of a screen: even a smaller copy of one takes too long to make at once.
bool FullScreen(int width, int height) {
    return static_cast<long>(width) * height >= kFullScreenPixels;
}

// The kept pixels of that size, else the SVG rasterised (and kept when `keep`). Safe on any thread.
SDL_Surface* RasteriseSvg(const std::string& svg, const SpritePixelCache& pixels, int width, int height,
                          bool keep) {
    if (svg.empty()) return nullptr;
    if (SDL_Surface* kept = pixels.Load(svg, width, height)) return kept;
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (surface && keep) pixels.Save(svg, *surface);
    return surface;
}

// Whether every pixel is fully opaque: such a texture is copied without blending, which the
// software renderer does far faster.
bool Opaque(SDL_Surface& surface) {
    const SDL_PixelFormat& format = *surface.format;
    if (format.Amask == 0) return true;
    if (format.BytesPerPixel != 4) return false;
    const bool locked = SDL_MUSTLOCK(&surface) && SDL_LockSurface(&surface) == 0;
    bool opaque = true;
    for (int y = 0; y < surface.h && opaque; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface.pixels) +
                                                          static_cast<std::ptrdiff_t>(y) * surface.pitch);
        for (int x = 0; x < surface.w; ++x) {
            if ((row[x] & format.Amask) != format.Amask) {
                opaque = false;
                break;
            }
        }
    }
    if (locked) SDL_UnlockSurface(&surface);
    return opaque;
}

}  // namespace

SpriteCache::~SpriteCache() {
    for (auto& [name, entry] : entries_) {
        for (Job& job : entry.jobs) {
            if (SDL_Surface* surface = job.surface.get()) SDL_FreeSurface(surface);
        }
        for (auto& [key, sized] : entry.sizes) sized.texture.Release();
    }
}

std::size_t SpriteCache::textureCount() const {
    std::size_t n = 0;
    for (const auto& [name, entry] : entries_) n += entry.sizes.size();
    return n;
}

TintedTexture* SpriteCache::Get(std::string_view sprite, int width, int height) {
    lastPending_ = false;
    width = std::clamp(width, 1, kMaxSide);
    height = std::clamp(height, 1, kMaxSide);
    auto it = entries_.find(sprite);
    const bool inserted = it == entries_.end();
    if (inserted) it = entries_.try_emplace(std::string(sprite)).first;
    Entry& entry = it->second;
    if (inserted && Engine::RuntimeSpriteBytes(sprite)) {
        entry.runtime = true;
        entry.svg = false;
        entry.file = std::string(sprite);
    } else if (inserted) {
        const auto file = Engine::SpriteFile(sprite);
        if (!file) {
            entry.missing = true;
            Engine::Log::Warning("Missing sprite " + std::string(sprite));
        } else {
            entry.file = *file;
            entry.svg = file->ends_with(".svg");
        }
    }
    if (entry.missing) return nullptr;

    // A bitmap has one size; the renderer scales it.
    if (!entry.svg) {
        if (entry.sizes.empty()) Rasterise(entry, 0, 0);
        if (entry.sizes.empty()) return nullptr;
        Sized& only = entry.sizes.begin()->second;
        only.lastUsed = frame_;
        return &only.texture;
    }

    if (!entry.jobs.empty()) {
        TakeDueJobs(entry);
        if (entry.missing) return nullptr;
    }
    const std::uint64_t key = KeyOf(width, height);
    if (auto found = entry.sizes.find(key); found != entry.sizes.end()) {
        found->second.lastUsed = frame_;
        return &found->second.texture;
    }
    Wanted& wanted = entry.wanted[key];
    if (wanted.frames == 0 || wanted.lastFrame != frame_) {
        wanted.frames = wanted.frames > 0 && wanted.lastFrame + 1 == frame_ ? wanted.frames + 1 : 1;
        wanted.lastFrame = frame_;
    }
    auto [nearest, close] = Nearest(entry, key);
    // A size that stays is made sharp; a size far from every texture is made at once, since scaling
    // a texture that far blurs or jags it. Sizes passing by in an animation are drawn scaled.
    if (entry.jobs.empty() && (!close || wanted.frames >= kFramesBeforeRemaking)) {
        if (!Large(width, height)) return Rasterise(entry, width, height);
        StartJob(entry, width, height);
    }
    standInShown_ = true;
    if (!nearest && !FullScreen(width, height)) {
        // Meanwhile a quarter of the pixels, made at once, stands in for a panel; a backdrop is
        // left out for those few frames instead (the scene fades in over them).
        const int halfWidth = std::max(1, width / 2), halfHeight = std::max(1, height / 2);
        if (!Rasterise(entry, halfWidth, halfHeight)) return nullptr;
        nearest = &entry.sizes.at(KeyOf(halfWidth, halfHeight));
    }
    if (!nearest) {
        lastPending_ = true;
        return nullptr;
    }
    nearest->lastUsed = frame_;
    return &nearest->texture;
}

std::pair<SpriteCache::Sized*, bool> SpriteCache::Nearest(Entry& entry, std::uint64_t key) {
    const int width = WidthOf(key), height = HeightOf(key);
    Sized* best = nullptr;
    long bestDistance = 0;
    bool bestClose = false;
    for (auto& [k, sized] : entry.sizes) {
        const long distance = std::labs(WidthOf(k) - width) + std::labs(HeightOf(k) - height);
        if (!best || distance < bestDistance) {
            best = &sized;
            bestDistance = distance;
            bestClose = CloseEnoughToStandIn(WidthOf(k), width) && CloseEnoughToStandIn(HeightOf(k), height);
        }
    }
    return {best, bestClose};
}

void SpriteCache::StartJob(Entry& entry, int width, int height) {
    if (entry.svgText.empty()) entry.svgText = ReadFile(entry.file);
    // The worker gets copies: the entry may be dropped, and its text is read on this thread.
    entry.jobs.push_back(
        {std::async(std::launch::async,
                    [svg = entry.svgText, pixels = pixels_, width, height, keep = frame_ < kStartUpFrames] {
                        return RasteriseSvg(svg, pixels, width, height, keep);
                    }),
         KeyOf(width, height), frame_ + (FullScreen(width, height) ? kFramesForBackdrop : kFramesForPanel)});
}

void SpriteCache::TakeDueJobs(Entry& entry) {
    for (auto job = entry.jobs.begin(); job != entry.jobs.end();) {
        if (job->due > frame_) {
            ++job;
            continue;
        }
        SDL_Surface* surface = job->surface.get();
        const std::uint64_t key = job->key;
        job = entry.jobs.erase(job);
        if (!surface) {
            Engine::Log::Warning("Cannot load sprite " + entry.file);
            entry.missing = true;
            return;
        }
        Store(entry, key, surface);
        if (entry.missing) return;
    }
}

TintedTexture* SpriteCache::Rasterise(Entry& entry, int width, int height) {
    SDL_Surface* surface = nullptr;
    if (entry.svg) {
        if (entry.svgText.empty()) entry.svgText = ReadFile(entry.file);
        surface = RasteriseSvg(entry.svgText, pixels_, width, height, frame_ < kStartUpFrames);
    } else if (entry.runtime) {
        // Held in memory only while registered; its header was checked before it got a name.
        if (const auto bytes = Engine::RuntimeSpriteBytes(entry.file)) {
            SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
            surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
        }
    } else {
        surface = IMG_Load(entry.file.c_str());
    }
    if (!surface) {
        Engine::Log::Warning("Cannot load sprite " + entry.file + ": " + IMG_GetError());
        entry.missing = true;
        return nullptr;
    }
    return Store(entry, entry.svg ? KeyOf(width, height) : KeyOf(surface->w, surface->h), surface);
}

TintedTexture* SpriteCache::Store(Entry& entry, std::uint64_t key, SDL_Surface* surface) {
    TintedTexture made;
    made.opaque = Opaque(*surface);
    if (keepPixels_) {
        made.pixels = TakeAsArgb(surface);
    } else {
        made.pixels = surface;
        made.Texture(renderer_);
        made.pixels = nullptr;
        SDL_FreeSurface(surface);
    }
    if (!made.present()) {
        entry.missing = true;
        return nullptr;
    }
    Sized& sized = entry.sizes[key];
    sized.texture.Release();
    sized = {made, frame_};
    entry.wanted.erase(key);
    return &sized.texture;
}

void SpriteCache::EndFrame() {
    ++frame_;
    if (frame_ % 60 != 0) return;
    for (auto& [name, entry] : entries_) {
        std::erase_if(entry.wanted, [&](const auto& w) { return frame_ - w.second.lastFrame > 60; });
        // The largest size stays: it stands in cleanly for any other the next time the sprite shows.
        const auto largest =
            std::max_element(entry.sizes.begin(), entry.sizes.end(), [](const auto& a, const auto& b) {
                return static_cast<long>(WidthOf(a.first)) * HeightOf(a.first) <
                       static_cast<long>(WidthOf(b.first)) * HeightOf(b.first);
            });
        for (auto it = entry.sizes.begin(); it != entry.sizes.end();) {
            if (it != largest && frame_ - it->second.lastUsed > kFramesKept) {
                it->second.texture.Release();
                it = entry.sizes.erase(it);
            } else {
                ++it;
            }
        }
    }
}

}  // namespace Lumora::Platform
