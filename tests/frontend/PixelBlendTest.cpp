#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <random>

#include "platform/sdl/PixelBlend.h"

namespace {

using Lumora::Platform::CopyPixels;
using Lumora::Platform::FillPixels;
using Lumora::Platform::PixelTarget;

constexpr int kWidth = 160, kHeight = 120;

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Random pixels with every kind of alpha a picture has: none, full and in between.
Surface Noise(int w, int h, unsigned seed, bool opaque) {
    Surface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    std::mt19937 random(seed);
    auto* p = static_cast<Uint32*>(s->pixels);
    for (int i = 0; i < w * h; ++i) {
        const Uint32 a = opaque ? 255u : i % 7 == 0 ? 0u : i % 5 == 0 ? 255u : random() % 256;
        p[i] = a << 24 | (random() & 0xFFFFFFu);
    }
    return s;
}

Uint32 Pixel(const SDL_Surface& s, int x, int y) {
    return static_cast<const Uint32*>(s.pixels)[y * s.pitch / 4 + x];
}

// The largest difference of one channel between two pictures of the same size.
int LargestDifference(const SDL_Surface& a, const SDL_Surface& b) {
    int largest = 0;
    for (int y = 0; y < a.h; ++y) {
        for (int x = 0; x < a.w; ++x) {
            const Uint32 p = Pixel(a, x, y), q = Pixel(b, x, y);
            for (int shift = 0; shift < 32; shift += 8)
                largest = std::max(largest, std::abs(static_cast<int>((p >> shift) & 0xFFu) -
                                                     static_cast<int>((q >> shift) & 0xFFu)));
        }
    }
    return largest;
}

PixelTarget TargetOf(SDL_Surface& s, SDL_Rect clip) {
    return {static_cast<Uint32*>(s.pixels), s.pitch / 4, clip};
}

// The same starting picture twice: one drawn on by SDL's software renderer, one by our blitter.
struct Pictures {
    Pictures() : sdlPicture(Noise(kWidth, kHeight, 1, true)), ours(Noise(kWidth, kHeight, 1, true)) {
        renderer = SDL_CreateSoftwareRenderer(sdlPicture.get());
    }
    ~Pictures() { SDL_DestroyRenderer(renderer); }
    Pictures(const Pictures&) = delete;
    Pictures& operator=(const Pictures&) = delete;

    Surface sdlPicture, ours;
    SDL_Renderer* renderer = nullptr;
};

// Our fills and copies give SDL's own software renderer's pixels: a picture drawn partly by our
// blitter and partly by SDL (turned pictures) shows no seam between the two.
TEST(PixelBlendTest, DrawsWhatSdlsSoftwareRendererDraws) {
    struct Case {
        const char* name;
        int width, height;  // drawn size; the picture is 60 x 40
        SDL_Color tint;
        bool blend, flip, opaque;
        int tolerance;  // SDL blends unmodulated pictures with a shortcut that is off by up to 2
    };
    const Case cases[] = {
        {"plain blend", 60, 40, {255, 255, 255, 255}, true, false, false, 2},
        {"fading", 60, 40, {255, 255, 255, 128}, true, false, false, 0},
        {"tinted and fading", 60, 40, {200, 100, 50, 200}, true, false, false, 0},
        {"opaque copy", 60, 40, {255, 255, 255, 255}, false, false, true, 0},
        {"copy with alpha", 60, 40, {255, 255, 255, 100}, false, false, false, 0},
        {"scaled up, fading", 77, 51, {255, 255, 255, 128}, true, false, false, 0},
        {"scaled down, fading", 47, 33, {255, 255, 255, 90}, true, false, false, 0},
        {"mirrored, fading", 60, 40, {255, 255, 255, 180}, true, true, false, 0},
        {"mirrored, scaled, tinted", 71, 45, {90, 255, 140, 255}, true, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pictures pictures;
        SDL_Renderer* renderer = pictures.renderer;
        ASSERT_NE(renderer, nullptr);
        Surface picture = Noise(60, 40, 7, c.opaque);
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, picture.get());
        ASSERT_NE(texture, nullptr);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
        SDL_SetTextureBlendMode(texture, c.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(texture, c.tint.r, c.tint.g, c.tint.b);
        SDL_SetTextureAlphaMod(texture, c.tint.a);
        const SDL_Rect src{0, 0, 60, 40}, dest{37, 21, c.width, c.height};
        SDL_RenderCopyEx(renderer, texture, &src, &dest, 0, nullptr,
                         c.flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        SDL_RenderFlush(renderer);
        CopyPixels(TargetOf(*pictures.ours, {0, 0, kWidth, kHeight}), *picture, src, dest, c.tint, c.blend,
                   c.flip);
        EXPECT_LE(LargestDifference(*pictures.sdlPicture, *pictures.ours), c.tolerance);
        SDL_DestroyTexture(texture);
    }
}

TEST(PixelBlendTest, FillsAsSdlDoes) {
    for (const bool blend : {false, true}) {
        SCOPED_TRACE(blend ? "blended" : "replaced");
        Pictures pictures;
        SDL_Renderer* renderer = pictures.renderer;
        ASSERT_NE(renderer, nullptr);
        const SDL_Color dim{13, 5, 31, 158};
        const SDL_Rect rect{-20, 30, 150, 200};  // partly off the picture
        SDL_SetRenderDrawBlendMode(renderer, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, dim.r, dim.g, dim.b, dim.a);
        SDL_RenderFillRect(renderer, &rect);
        SDL_RenderFlush(renderer);
        FillPixels(TargetOf(*pictures.ours, {0, 0, kWidth, kHeight}), rect, dim, blend);
        EXPECT_EQ(LargestDifference(*pictures.sdlPicture, *pictures.ours), 0);
    }
}

// A redraw of part of the screen clips each draw to that part; a scaled picture must sample the
// same source pixels there as when drawn whole, or a partial redraw leaves a visible seam.
TEST(PixelBlendTest, AClippedDrawMatchesTheSamePixelsOfTheWholeDraw) {
    Surface picture = Noise(60, 40, 3, false);
    Surface ours = Noise(kWidth, kHeight, 1, true);
    const SDL_Rect src{5, 3, 50, 34}, dest{11, 9, 93, 71};
    const SDL_Color tint{255, 230, 200, 170};
    CopyPixels(TargetOf(*ours, {0, 0, kWidth, kHeight}), *picture, src, dest, tint, true, true);
    Surface clipped = Noise(kWidth, kHeight, 1, true);
    const SDL_Rect clip{40, 25, 33, 29};
    CopyPixels(TargetOf(*clipped, clip), *picture, src, dest, tint, true, true);
    const Surface untouched = Noise(kWidth, kHeight, 1, true);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const bool inside = x >= clip.x && x < clip.x + clip.w && y >= clip.y && y < clip.y + clip.h;
            ASSERT_EQ(Pixel(*clipped, x, y), inside ? Pixel(*ours, x, y) : Pixel(*untouched, x, y))
                << "at " << x << ", " << y;
        }
    }
}

// Rasterised pictures come as ABGR; they become ARGB in place, the same colours in the same memory.
TEST(PixelBlendTest, AnAbgrPictureBecomesArgbInPlace) {
    SDL_Surface* abgr = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_NE(abgr, nullptr);
    const SDL_Color colours[] = {{255, 0, 0, 255}, {0, 255, 0, 128},    {0, 0, 255, 0},
                                 {10, 20, 30, 40}, {200, 100, 50, 255}, {1, 2, 3, 4}};
    for (int i = 0; i < 6; ++i) {
        const SDL_Color& c = colours[i];
        static_cast<Uint32*>(abgr->pixels)[(i / 3) * abgr->pitch / 4 + i % 3] =
            SDL_MapRGBA(abgr->format, c.r, c.g, c.b, c.a);
    }
    const void* memory = abgr->pixels;
    SDL_Surface* argb = Lumora::Platform::TakeAsArgb(abgr);
    ASSERT_NE(argb, nullptr);
    EXPECT_EQ(argb->format->format, SDL_PIXELFORMAT_ARGB8888);
    EXPECT_EQ(argb->pixels, memory) << "converted into a second picture";
    for (int i = 0; i < 6; ++i) {
        const SDL_Color& c = colours[i];
        EXPECT_EQ(Pixel(*argb, i % 3, i / 3), Uint32{c.a} << 24 | Uint32{c.r} << 16 | Uint32{c.g} << 8 | c.b)
            << i;
    }
    SDL_FreeSurface(argb);
}

}  // namespace
