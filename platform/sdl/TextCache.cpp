/*
 * Renders labels in white with SDL_ttf and keeps each as a texture or as pixels. Get looks for the
 * exact label first, then, if the caller can scale, for a similar one of another size, and
 * otherwise renders it. The frame counter that EndFrame advances decides both how long a size has
 * been asked for and which labels are stale, so EndFrame belongs once after each drawn frame. A
 * pointer from Get stays valid while other labels are added, but EndFrame may drop its label.
 */
#include "platform/sdl/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <filesystem>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/sdl/PixelBlend.h"

namespace Lumora::Platform {
namespace {

constexpr std::uint64_t kFramesKept = 120;

// Our own copy in the resources wins; otherwise the system's DejaVu fonts.
std::string FindFont(const char* file) {
    std::error_code error;
    const std::string candidates[] = {Engine::Resources::Root() + "/fonts/" + file,
                                      std::string("/usr/share/fonts/truetype/dejavu/") + file};
    for (const std::string& path : candidates) {
        // With the error code, a missing folder counts as no match instead of throwing.
        if (std::filesystem::is_regular_file(path, error)) return path;
    }
    return {};
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {
    regularPath_ = FindFont("DejaVuSans.ttf");
    boldPath_ = FindFont("DejaVuSans-Bold.ttf");
    // Bold labels then use the regular face. The reverse does not hold: hasFont looks at the
    // regular path alone, so a bold file by itself draws nothing.
    if (boldPath_.empty()) boldPath_ = regularPath_;
    if (regularPath_.empty()) Engine::Log::Warning("No DejaVuSans.ttf found; texts are not drawn");
}

TextCache::~TextCache() {
    for (auto& [key, entry] : entries_) entry.rendered.texture.Release();
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
}

// A font that fails to open stays in the map as null, so each size and weight is tried and logged
// once. Open fonts are kept until the destructor.
TTF_Font* TextCache::Font(int pixels, bool bold) {
    auto [it, inserted] = fonts_.try_emplace({pixels, bold}, nullptr);
    if (inserted) {
        it->second = TTF_OpenFont((bold ? boldPath_ : regularPath_).c_str(), pixels);
        if (!it->second) Engine::Log::Warning(std::string("Cannot open font: ") + TTF_GetError());
    }
    return it->second;
}

TextCache::Rendered* TextCache::Get(const Key& key, float* scale) {
    // Set before any return, so an exact match leaves the caller with a valid factor.
    if (scale) *scale = 1;
    if (!hasFont() || key.text.empty() || key.pixels <= 0) return nullptr;
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = frame_;
        // A label that failed to render has an entry without a picture. It gives null here instead
        // of being rendered again every frame.
        return it->second.rendered.texture.present() ? &it->second.rendered : nullptr;
    }
    if (scale) {
        // A label whose size passes by in an animation (a popup growing in) is drawn scaled from the
        // nearest size it has, until a size holds: no font size is rendered a frame.
        StoredKey stored{std::string(key.text), key.pixels, key.wrapWidth, key.align, key.bold};
        Wanted& wanted = wanted_[std::move(stored)];
        // A label drawn twice in one frame counts once. Asked for on frames 10, 11 and 12 it
        // reaches 3; after a gap on 13, frame 14 starts again at 1.
        if (wanted.lastFrame != frame_) {
            wanted.frames = wanted.frames > 0 && wanted.lastFrame + 1 == frame_ ? wanted.frames + 1 : 1;
            wanted.lastFrame = frame_;
        }
        if (wanted.frames < kFramesBeforeRemaking) {
            // With nothing similar to scale, the label is rendered at once below, so new text does
            // not wait.
            if (Entry* nearest = StandInFor(key)) {
                nearest->lastUsed = frame_;
                standInShown_ = true;
                *scale = static_cast<float>(key.pixels) / static_cast<float>(nearest->pixels);
                return &nearest->rendered;
            }
        }
    }
    Entry entry;
    entry.pixels = key.pixels;
    entry.lastUsed = frame_;
    if (TTF_Font* font = Font(key.pixels, key.bold)) {
        // Alignment is a setting of the font, which labels of the same size and weight share, so
        // it is set before each rendering.
        TTF_SetFontWrappedAlign(font, key.align == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                      : key.align == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                       : TTF_WRAPPED_ALIGN_RIGHT);
        const SDL_Color white{255, 255, 255, 255};
        // A string_view need not end in a null character, which SDL_ttf expects.
        const std::string text(key.text);
        // A wrap width of 0 breaks lines only at newlines. The clamp keeps a negative width from
        // turning into a huge unsigned one.
        SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(
            font, text.c_str(), white, static_cast<Uint32>(std::max(0, key.wrapWidth)));
        if (surface) {
            // The size is read first, since the surface is given up in both branches below.
            entry.rendered.width = surface->w;
            entry.rendered.height = surface->h;
            if (keepPixels_) {
                entry.rendered.texture.pixels = TakeAsArgb(surface);
            } else {
                SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
                entry.rendered.texture.texture = texture;
                SDL_FreeSurface(surface);
                if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            }
        }
    }
    StoredKey stored{std::string(key.text), key.pixels, key.wrapWidth, key.align, key.bold};
    // The count has done its work once the size is rendered. This lookup must precede the move of
    // the key below.
    if (auto made = wanted_.find(stored); made != wanted_.end()) wanted_.erase(made);
    // Stored even when rendering failed, so that the failure is remembered too.
    auto [it, inserted] = entries_.emplace(std::move(stored), entry);
    return it->second.rendered.texture.present() ? &it->second.rendered : nullptr;
}

TextCache::Entry* TextCache::StandInFor(const Key& key) {
    Entry* best = nullptr;
    int bestDistance = 0;
    for (auto& [stored, entry] : entries_) {
        if (stored.text != key.text || stored.bold != key.bold || stored.align != key.align ||
            !entry.rendered.texture.present() || !CloseEnoughToStandIn(stored.pixels, key.pixels))
            continue;
        // A wrapped label keeps its lines when its width grew with its font, as in a scaled popup.
        if ((stored.wrapWidth == 0) != (key.wrapWidth == 0)) continue;
        // Compares width per font pixel by cross-multiplying, with 2% of slack. For a wanted size
        // 30 and wrap 300, a stored size 20 with wrap 200 differs by 0 and passes; with wrap 210
        // it differs by 300, over the limit of 120.
        if (key.wrapWidth > 0 && std::abs(static_cast<long>(stored.wrapWidth) * key.pixels -
                                          static_cast<long>(key.wrapWidth) * stored.pixels) >
                                     static_cast<long>(key.wrapWidth) * stored.pixels / 50)
            continue;
        const int distance = std::abs(stored.pixels - key.pixels);
        // On a tie the first one stays, and the map is ordered by size: for 20, a stored 18 wins
        // over 22.
        if (!best || distance < bestDistance) {
            best = &entry;
            bestDistance = distance;
        }
    }
    return best;
}

void TextCache::EndFrame() {
    ++frame_;
    if (frame_ % 60 != 0) return;
    // Nothing is lost here: after a single missed frame the count would start again at 1 anyway.
    std::erase_if(wanted_, [&](const auto& w) { return frame_ - w.second.lastFrame > 60; });
    for (auto it = entries_.begin(); it != entries_.end();) {
        // Checked every 60 frames, so an unused label goes between 121 and 180 frames after its
        // last use.
        if (frame_ - it->second.lastUsed > kFramesKept) {
            it->second.rendered.texture.Release();
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Lumora::Platform
