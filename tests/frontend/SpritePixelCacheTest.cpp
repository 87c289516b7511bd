/*
 * Checks that pixels saved to disk come back unchanged, and that a lookup gives null when the
 * source text, the size, the folder or the file's bytes do not fit. The tests point a cache at a
 * temporary folder of their own, draw a patterned SDL surface, save it under an SVG text and load
 * it again. Surfaces the cache hands back belong to the caller, so the tests free them along with
 * the ones they drew.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <unistd.h>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sdl/SpritePixelCache.h"

namespace {

namespace fs = std::filesystem;
using Lumora::Platform::SpritePixelCache;

class SpritePixelCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder.
        // Only the path is made here; creating the folder is left to the cache.
        folder = fs::temp_directory_path() / ("lumora-pixels-" + std::to_string(::getpid()));
        // An earlier process may have had the same id and stopped before its TearDown.
        fs::remove_all(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // A surface as the SVG loader makes them, with a pattern that shows rows out of place.
    static SDL_Surface* Pattern(int w, int h) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
        for (int y = 0; y < h; ++y) {
            // The pitch is in bytes and may exceed w * 4, so the row start is found on a char
            // pointer before the cast.
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<char*>(s->pixels) + y * s->pitch);
            // Pixel (1, 2) holds 2 * 7919 + 1 = 15839. While w is at most 7919 no two pixels share
            // a value.
            for (int x = 0; x < w; ++x) row[x] = static_cast<std::uint32_t>(y * 7919 + x);
        }
        return s;
    }
    static bool SamePixels(const SDL_Surface& a, const SDL_Surface& b) {
        // Equal sizes and formats are settled first, so the row comparison below stays inside both
        // surfaces.
        if (a.w != b.w || a.h != b.h || a.format->format != b.format->format) return false;
        for (int y = 0; y < a.h; ++y) {
            // Each surface steps by its own pitch and w * 4 bytes are compared, so padding at the
            // row ends cannot cause a difference.
            if (std::memcmp(static_cast<const char*>(a.pixels) + y * a.pitch,
                            static_cast<const char*>(b.pixels) + y * b.pitch,
                            static_cast<std::size_t>(a.w) * 4))
                return false;
        }
        return true;
    }
    // Directory order is unspecified, so this is meaningful only while the folder holds a single
    // file. An empty folder gives an empty path.
    fs::path OnlyFile() const {
        for (const auto& entry : fs::directory_iterator(folder)) return entry.path();
        return {};
    }

    fs::path folder;
    const std::string svg = "<svg width='300' height='300'/>";
};

TEST_F(SpritePixelCacheTest, PixelsComeBackForTheSameArtAndSizeOnly) {
    const SpritePixelCache cache(folder.string());
    SDL_Surface* drawn = Pattern(300, 260);
    cache.Save(svg, *drawn);
    SDL_Surface* back = cache.Load(svg, 300, 260);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(SamePixels(*drawn, *back));
    SDL_FreeSurface(back);

    EXPECT_EQ(cache.Load(svg + " ", 300, 260), nullptr);         // the art changed
    EXPECT_EQ(cache.Load(svg, 300, 261), nullptr);               // another size
    EXPECT_EQ(SpritePixelCache().Load(svg, 300, 260), nullptr);  // no folder: off

    SDL_Surface* small = Pattern(64, 64);  // rasterised faster than read back: not kept
    cache.Save(svg, *small);
    EXPECT_EQ(cache.Load(svg, 64, 64), nullptr);
    SDL_FreeSurface(small);
    SDL_FreeSurface(drawn);
}

TEST_F(SpritePixelCacheTest, ADamagedFileIsIgnored) {
    const SpritePixelCache cache(folder.string());
    SDL_Surface* drawn = Pattern(300, 260);
    cache.Save(svg, *drawn);
    const fs::path file = OnlyFile();
    const auto size = fs::file_size(file);
    const struct {
        const char* name;
        void (*damage)(const fs::path&, std::uintmax_t);
    } cases[] = {
        {"cut short", [](const fs::path& f, std::uintmax_t n) { fs::resize_file(f, n - 1); }},
        {"longer than its header says",
         [](const fs::path& f, std::uintmax_t) {
             std::ofstream(f, std::ios::binary | std::ios::app) << 'x';
         }},
        {"a foreign header",
         [](const fs::path& f, std::uintmax_t) {
             // Opening for both reading and writing keeps the old contents, so four bytes at the
             // start change while the length still fits.
             std::fstream(f, std::ios::binary | std::ios::in | std::ios::out) << "PNG!";
         }},
        {"empty", [](const fs::path& f, std::uintmax_t) { fs::resize_file(f, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Saving again must replace the file the previous case damaged, at the same path; the size
        // check catches one left cut or lengthened.
        cache.Save(svg, *drawn);
        ASSERT_EQ(fs::file_size(file), size);
        c.damage(file, size);
        EXPECT_EQ(cache.Load(svg, 300, 260), nullptr);
    }
    cache.Save(svg, *drawn);  // written anew, whole
    SDL_Surface* back = cache.Load(svg, 300, 260);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(SamePixels(*drawn, *back));
    SDL_FreeSurface(back);
    SDL_FreeSurface(drawn);
}

}  // namespace
