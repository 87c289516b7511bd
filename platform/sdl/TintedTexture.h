#pragma once

#include <SDL.h>

#include <cstdint>

namespace Lumora::Platform {

// Whether a picture of `have` pixels may stand in, scaled, for one of `want` along one side while
// a size passes by in an animation: a little larger or smaller scales cleanly.
constexpr bool CloseEnoughToStandIn(int have, int want) {
    return have * 100 >= want * 87 && have * 100 <= want * 150;
}

// Frames a new size must be asked for in a row before it is made: sizes passing by in an animation
// are drawn scaled from the nearest picture meanwhile.
constexpr int kFramesBeforeRemaking = 3;

// A cached picture with the colour and alpha modulation its texture was last given: most draws keep
// them (white, opaque), and those make no SDL call. A picture with no transparent pixel drawn at full
// alpha is copied without blending. For the software renderer the picture is kept as ARGB8888
// pixels, drawn by our own blitter; a texture is made only for draws that blitter leaves to SDL
// (turned or radially filled ones).
struct TintedTexture {
    SDL_Texture* texture = nullptr;
    SDL_Surface* pixels = nullptr;
    std::uint32_t tint = 0xFFFFFFFFu;  // r, g, b, a; SDL makes textures unmodulated
    bool opaque = false;
    bool blending = true;  // the texture's blend mode is SDL_BLENDMODE_BLEND

    bool present() const { return texture || pixels; }
    int width() const { return pixels ? pixels->w : Query().first; }
    int height() const { return pixels ? pixels->h : Query().second; }

    // The texture, made from the pixels when there is none yet; null when it cannot be made.
    SDL_Texture* Texture(SDL_Renderer* renderer) {
        if (!texture && pixels) {
            texture = SDL_CreateTextureFromSurface(renderer, pixels);
            if (!texture) return nullptr;
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
            tint = 0xFFFFFFFFu;
            blending = true;
        }
        return texture;
    }

    void Tint(SDL_Color c) {
        if (!texture) return;
        const std::uint32_t wanted = std::uint32_t{c.r} << 24 | std::uint32_t{c.g} << 16 |
                                     std::uint32_t{c.b} << 8 | std::uint32_t{c.a};
        if ((wanted ^ tint) & 0xFFFFFF00u) SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        if ((wanted ^ tint) & 0xFFu) SDL_SetTextureAlphaMod(texture, c.a);
        tint = wanted;
        if (const bool blend = !opaque || c.a != 255; blend != blending) {
            SDL_SetTextureBlendMode(texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            blending = blend;
        }
    }

    void Release() {
        if (texture) SDL_DestroyTexture(texture);
        if (pixels) SDL_FreeSurface(pixels);
        texture = nullptr;
        pixels = nullptr;
    }

private:
    std::pair<int, int> Query() const {
        int w = 0, h = 0;
        if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        return {w, h};
    }
};

}  // namespace Lumora::Platform
