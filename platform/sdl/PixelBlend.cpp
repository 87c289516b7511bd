#include "platform/sdl/PixelBlend.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

// The row loops are built for the machine's widest vectors as well, picked when the program loads.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define LUMORA_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define LUMORA_VECTOR_CLONES
#endif

namespace Lumora::Platform {
namespace {

// x / 255 rounded down, exact for x up to 255 * 255: SDL divides by 255 there.
constexpr Uint32 Div255(Uint32 x) {
    return (x + 1 + (x >> 8)) >> 8;
}

// The same for the two 16-bit halves of a word at once (red and blue, or alpha and green).
constexpr Uint32 Div255Pair(Uint32 x) {
    return ((x + ((x >> 8) & 0x00FF00FFu) + 0x00010001u) >> 8) & 0x00FF00FFu;
}

// `src` premultiplied by its own alpha over `dst`: SDL's blend of a pixel whose alpha is `a`.
inline Uint32 BlendPixel(Uint32 src, Uint32 dst, Uint32 a) {
    const Uint32 inv = 255 - a;
    const Uint32 rb = Div255Pair((src & 0x00FF00FFu) * a) + Div255Pair((dst & 0x00FF00FFu) * inv);
    const Uint32 ag =
        ((a << 16) | Div255(((src >> 8) & 0xFFu) * a)) + Div255Pair(((dst >> 8) & 0x00FF00FFu) * inv);
    return (ag << 8) | rb;
}

// Rows are separate loops over plain arrays so each vectorises; `alpha` is the picture's alpha
// modulation.
LUMORA_VECTOR_CLONES void BlendRow(Uint32* dst, const Uint32* src, int n, Uint32 alpha) {
    if (alpha == 255) {
        for (int i = 0; i < n; ++i) dst[i] = BlendPixel(src[i], dst[i], src[i] >> 24);
        return;
    }
    for (int i = 0; i < n; ++i) dst[i] = BlendPixel(src[i], dst[i], Div255((src[i] >> 24) * alpha));
}

LUMORA_VECTOR_CLONES void ReplaceRow(Uint32* dst, const Uint32* src, int n, Uint32 alpha) {
    if (alpha == 255) {
        std::memcpy(dst, src, static_cast<std::size_t>(n) * sizeof(Uint32));
        return;
    }
    for (int i = 0; i < n; ++i) dst[i] = (src[i] & 0x00FFFFFFu) | Div255((src[i] >> 24) * alpha) << 24;
}

// Colour modulation of a row in place (alpha is modulated where the row is drawn).
LUMORA_VECTOR_CLONES void TintRow(Uint32* row, int n, SDL_Color tint) {
    for (int i = 0; i < n; ++i) {
        const Uint32 p = row[i];
        row[i] = (p & 0xFF000000u) | Div255(((p >> 16) & 0xFFu) * tint.r) << 16 |
                 Div255(((p >> 8) & 0xFFu) * tint.g) << 8 | Div255((p & 0xFFu) * tint.b);
    }
}

LUMORA_VECTOR_CLONES void DimRow(Uint32* row, int n, Uint32 ag, Uint32 rb, Uint32 inv) {
    for (int i = 0; i < n; ++i) {
        const Uint32 d = row[i];
        row[i] = (ag + Div255Pair(((d >> 8) & 0x00FF00FFu) * inv)) << 8 |
                 (rb + Div255Pair((d & 0x00FF00FFu) * inv));
    }
}

LUMORA_VECTOR_CLONES void SwapRedAndBlue(Uint32* row, int n) {
    for (int i = 0; i < n; ++i) {
        const Uint32 p = row[i];
        row[i] = (p & 0xFF00FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16;
    }
}

SDL_Rect Clipped(const SDL_Rect& rect, const SDL_Rect& clip) {
    SDL_Rect out{};
    if (!SDL_IntersectRect(&rect, &clip, &out)) return {0, 0, 0, 0};
    return out;
}

}  // namespace

void FillPixels(const PixelTarget& target, const SDL_Rect& rect, SDL_Color color, bool blend) {
    const SDL_Rect area = Clipped(rect, target.clip);
    if (area.w <= 0 || area.h <= 0) return;
    const Uint32 a = color.a;
    if (!blend || a == 255) {
        const Uint32 pixel =
            (blend ? 0xFF000000u : a << 24) | Uint32{color.r} << 16 | Uint32{color.g} << 8 | color.b;
        for (int y = area.y; y < area.y + area.h; ++y) {
            Uint32* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch + area.x;
            std::fill(row, row + area.w, pixel);
        }
        return;
    }
    // The colour premultiplied once; each pixel keeps (255 - a) / 255 of itself.
    const Uint32 inv = 255 - a;
    const Uint32 rb = Div255(color.r * a) << 16 | Div255(color.b * a);
    const Uint32 ag = a << 16 | Div255(color.g * a);
    for (int y = area.y; y < area.y + area.h; ++y) {
        DimRow(target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch + area.x, area.w, ag, rb, inv);
    }
}

void CopyPixels(const PixelTarget& target, const SDL_Surface& picture, const SDL_Rect& src,
                const SDL_Rect& dest, SDL_Color tint, bool blend, bool flipX) {
    if (src.w <= 0 || src.h <= 0 || dest.w <= 0 || dest.h <= 0) return;
    const SDL_Rect area = Clipped(dest, target.clip);
    if (area.w <= 0 || area.h <= 0 || (tint.a == 0 && blend)) return;
    const bool scaled = src.w != dest.w || src.h != dest.h;
    const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255;
    const int picturePitch = picture.pitch / 4;
    const auto* pixels = static_cast<const Uint32*>(picture.pixels);
    // Nearest pixel as SDL samples it: the source pixel under each destination pixel's centre.
    const auto step = [](int from, int to) {
        return (static_cast<std::uint64_t>(from) << 16) / static_cast<std::uint64_t>(to);
    };
    const std::uint64_t stepX = step(src.w, dest.w), stepY = step(src.h, dest.h);
    static thread_local std::vector<int> columns;
    static thread_local std::vector<Uint32> row;
    const bool gathers = scaled || flipX || tinted;
    if (gathers) {
        columns.resize(static_cast<std::size_t>(area.w));
        row.resize(static_cast<std::size_t>(area.w));
        for (int i = 0; i < area.w; ++i) {
            // A mirrored picture is the whole drawn picture mirrored, as SDL mirrors after scaling.
            const int column = flipX ? dest.x + dest.w - 1 - (area.x + i) : area.x - dest.x + i;
            const int x = static_cast<int>((static_cast<std::uint64_t>(column) * stepX + stepX / 2) >> 16);
            columns[static_cast<std::size_t>(i)] = src.x + std::min(x, src.w - 1);
        }
    }
    for (int y = area.y; y < area.y + area.h; ++y) {
        const int sy =
            std::min(src.h - 1,
                     static_cast<int>(((static_cast<std::uint64_t>(y - dest.y) * stepY) + stepY / 2) >> 16));
        const Uint32* line = pixels + static_cast<std::ptrdiff_t>(src.y + sy) * picturePitch;
        const Uint32* from = line + src.x + (area.x - dest.x);
        if (gathers) {
            for (int i = 0; i < area.w; ++i)
                row[static_cast<std::size_t>(i)] = line[columns[static_cast<std::size_t>(i)]];
            if (tinted) TintRow(row.data(), area.w, tint);
            from = row.data();
        }
        Uint32* to = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch + area.x;
        if (blend)
            BlendRow(to, from, area.w, tint.a);
        else
            ReplaceRow(to, from, area.w, tint.a);
    }
}

SDL_Surface* TakeAsArgb(SDL_Surface* surface) {
    if (!surface || surface->format->format == SDL_PIXELFORMAT_ARGB8888) return surface;
    // Rasterised SVGs come as ABGR: their red and blue swap in place, sparing a second full-size
    // picture at the moment a backdrop is made (2 MiB at 540 x 960, the launch's peak). The surface
    // has never been blitted, so no blit map holds its old format.
    if (surface->format->format == SDL_PIXELFORMAT_ABGR8888 && !SDL_MUSTLOCK(surface) &&
        surface->pitch % 4 == 0) {
        if (SDL_PixelFormat* argb = SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888)) {
            for (int y = 0; y < surface->h; ++y)
                SwapRedAndBlue(reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                                         static_cast<std::ptrdiff_t>(y) * surface->pitch),
                               surface->w);
            SDL_FreeFormat(surface->format);
            surface->format = argb;
            return surface;
        }
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    return converted;
}

}  // namespace Lumora::Platform
