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

namespace Lumora::Platform {
namespace {

constexpr int kFramesBeforeRasterising = 3;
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

}  // namespace

SpriteCache::~SpriteCache() {
    for (auto& [name, entry] : entries_) {
        for (auto& [key, sized] : entry.sizes) SDL_DestroyTexture(sized.texture.texture);
    }
}

std::size_t SpriteCache::textureCount() const {
    std::size_t n = 0;
    for (const auto& [name, entry] : entries_) n += entry.sizes.size();
    return n;
}

TintedTexture* SpriteCache::Get(std::string_view sprite, int width, int height) {
    width = std::clamp(width, 1, kMaxSide);
    height = std::clamp(height, 1, kMaxSide);
    auto it = entries_.find(sprite);
    const bool inserted = it == entries_.end();
    if (inserted) it = entries_.try_emplace(std::string(sprite)).first;
    Entry& entry = it->second;
    if (inserted) {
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

    const std::uint64_t key = KeyOf(width, height);
    if (auto found = entry.sizes.find(key); found != entry.sizes.end()) {
        found->second.lastUsed = frame_;
        return &found->second.texture;
    }
    if (entry.sizes.empty() || ++entry.wanted[key] >= kFramesBeforeRasterising)
        return Rasterise(entry, width, height);

    // Meanwhile the closest existing size stands in.
    Sized* best = nullptr;
    long bestDistance = 0;
    for (auto& [k, sized] : entry.sizes) {
        const long distance = std::labs(WidthOf(k) - width) + std::labs(HeightOf(k) - height);
        if (!best || distance < bestDistance) {
            best = &sized;
            bestDistance = distance;
        }
    }
    best->lastUsed = frame_;
    standInShown_ = true;
    return &best->texture;
}

TintedTexture* SpriteCache::Rasterise(Entry& entry, int width, int height) {
    SDL_Surface* surface = nullptr;
    if (entry.svg) {
        if (entry.svgText.empty()) entry.svgText = ReadFile(entry.file);
        surface = pixels_.Load(entry.svgText, width, height);
        if (!surface && !entry.svgText.empty()) {
            SDL_RWops* rw = SDL_RWFromConstMem(entry.svgText.data(), static_cast<int>(entry.svgText.size()));
            surface = rw ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr;
            if (rw) SDL_RWclose(rw);
            if (surface && frame_ < kStartUpFrames) pixels_.Save(entry.svgText, *surface);
        }
    } else {
        surface = IMG_Load(entry.file.c_str());
    }
    if (!surface) {
        Engine::Log::Warning("Cannot load sprite " + entry.file + ": " + IMG_GetError());
        entry.missing = true;
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    const int w = surface->w;
    const int h = surface->h;
    SDL_FreeSurface(surface);
    if (!texture) {
        entry.missing = true;
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    const std::uint64_t key = entry.svg ? KeyOf(width, height) : KeyOf(w, h);
    Sized& sized = entry.sizes[key];
    sized = {{texture}, frame_};
    entry.wanted.erase(key);
    return &sized.texture;
}

void SpriteCache::EndFrame() {
    ++frame_;
    if (frame_ % 60 != 0) return;
    for (auto& [name, entry] : entries_) {
        for (auto it = entry.sizes.begin(); it != entry.sizes.end();) {
            if (entry.sizes.size() > 1 && frame_ - it->second.lastUsed > kFramesKept) {
                SDL_DestroyTexture(it->second.texture.texture);
                it = entry.sizes.erase(it);
            } else {
                ++it;
            }
        }
    }
}

}  // namespace Lumora::Platform
