#include "platform/sdl/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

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
        if (std::filesystem::is_regular_file(path, error)) return path;
    }
    return {};
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {
    regularPath_ = FindFont("DejaVuSans.ttf");
    boldPath_ = FindFont("DejaVuSans-Bold.ttf");
    if (boldPath_.empty()) boldPath_ = regularPath_;
    if (regularPath_.empty()) Engine::Log::Warning("No DejaVuSans.ttf found; texts are not drawn");
}

TextCache::~TextCache() {
    for (auto& [key, entry] : entries_) entry.rendered.texture.Release();
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
}

TTF_Font* TextCache::Font(int pixels, bool bold) {
    auto [it, inserted] = fonts_.try_emplace({pixels, bold}, nullptr);
    if (inserted) {
        it->second = TTF_OpenFont((bold ? boldPath_ : regularPath_).c_str(), pixels);
        if (!it->second) Engine::Log::Warning(std::string("Cannot open font: ") + TTF_GetError());
    }
    return it->second;
}

TextCache::Rendered* TextCache::Get(const Key& key) {
    if (!hasFont() || key.text.empty() || key.pixels <= 0) return nullptr;
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = frame_;
        return it->second.rendered.texture.present() ? &it->second.rendered : nullptr;
    }
    Entry entry;
    entry.lastUsed = frame_;
    if (TTF_Font* font = Font(key.pixels, key.bold)) {
        TTF_SetFontWrappedAlign(font, key.align == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                      : key.align == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                       : TTF_WRAPPED_ALIGN_RIGHT);
        const SDL_Color white{255, 255, 255, 255};
        const std::string text(key.text);
        SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(
            font, text.c_str(), white, static_cast<Uint32>(std::max(0, key.wrapWidth)));
        if (surface) {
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
    const StoredKey stored{std::string(key.text), key.pixels, key.wrapWidth, key.align, key.bold};
    auto [it, inserted] = entries_.emplace(stored, entry);
    return it->second.rendered.texture.present() ? &it->second.rendered : nullptr;
}

void TextCache::EndFrame() {
    ++frame_;
    if (frame_ % 60 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > kFramesKept) {
            it->second.rendered.texture.Release();
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Lumora::Platform
