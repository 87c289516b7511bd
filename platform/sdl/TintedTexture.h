#pragma once

#include <SDL.h>

#include <cstdint>

namespace Lumora::Platform {

// A cached texture with the colour and alpha modulation it was last given: most draws keep them
// (white, opaque), and those make no SDL call. A texture with no transparent pixel drawn at full
// alpha is copied without blending.
struct TintedTexture {
    SDL_Texture* texture = nullptr;
    std::uint32_t tint = 0xFFFFFFFFu;  // r, g, b, a; SDL makes textures unmodulated
    bool opaque = false;
    bool blending = true;  // the texture's blend mode is SDL_BLENDMODE_BLEND

    void Tint(SDL_Color c) {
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
};

}  // namespace Lumora::Platform
