#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "tests/frontend/ProgramFixture.h"

// The pictures lumora writes show the whole picture where a player saw it: a window that was made
// small or resized, and a replay of a session whose window was resized.
namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

SurfacePtr LoadPng(const std::string& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    SDL_Surface* argb = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    return {argb, &SDL_FreeSurface};
}

// 0xRRGGBB of a pixel.
Uint32 PixelAt(const SDL_Surface& surface, int x, int y) {
    const auto* row =
        static_cast<const Uint8*>(surface.pixels) + static_cast<std::ptrdiff_t>(y) * surface.pitch;
    return reinterpret_cast<const Uint32*>(row)[x] & 0xFFFFFFu;
}

class ProgramPicture : public Lumora::Testing::ProgramTest {};

TEST_F(ProgramPicture, AWindowAskedToBeTinyOpensAtTheMinimumWithThePictureBetweenBars) {
    // The software renderer: a GL stack would load (and leak, to the sanitizer) for nothing.
    ASSERT_EQ(
        RunWith("SDL_VIDEODRIVER=offscreen",
                "--software --size 120x80 --scene DevGallery --frames 3 --screenshot " + PathArg("shot.png")),
        0)
        << Output();
    const SurfacePtr shot = LoadPng((dir / "shot.png").string());
    ASSERT_TRUE(shot) << IMG_GetError();
    ASSERT_EQ(shot->w, 360);
    ASSERT_EQ(shot->h, 640);
    // A 3:2 picture in a 360 x 640 window: 240 rows in the middle, black bars above and below.
    EXPECT_EQ(PixelAt(*shot, 180, 5), 0u);
    EXPECT_EQ(PixelAt(*shot, 180, 634), 0u);
    EXPECT_NE(PixelAt(*shot, 180, 320), 0u);
}

TEST_F(ProgramPicture, AHeadlessReplayOfAResizedWindowDrawsThePictureAtItsNewSize) {
    ASSERT_EQ(Run("--scene DevGallery --frames 30 --seed 3 --record " + PathArg("window.replay")), 0)
        << Output();
    // As a window that was made smaller records it.
    std::ifstream in(dir / "window.replay");
    std::ostringstream text;
    text << in.rdbuf();
    std::string replay = text.str();
    replay.insert(replay.find("end 30"), "0.100000 screen 360 640\n");
    std::ofstream(dir / "resized.replay") << replay;

    ASSERT_EQ(Run("--replay " + PathArg("resized.replay") + " --screenshot " + PathArg("replayed.png")), 0)
        << Output();
    ASSERT_EQ(
        Run("--scene DevGallery --frames 30 --seed 3 --size 360x640 --screenshot " + PathArg("direct.png")),
        0)
        << Output();
    const SurfacePtr replayed = LoadPng((dir / "replayed.png").string());
    const SurfacePtr direct = LoadPng((dir / "direct.png").string());
    ASSERT_TRUE(replayed && direct) << IMG_GetError();
    ASSERT_EQ(replayed->w, 360);
    ASSERT_EQ(replayed->h, 640);
    // The still parts of the gallery, across the picture: the header band and the bottom row.
    for (const int y : {5, 635}) {
        for (int x = 0; x < 360; x += 7) {
            ASSERT_EQ(PixelAt(*replayed, x, y), PixelAt(*direct, x, y)) << x << ", " << y;
        }
    }
}

}  // namespace
