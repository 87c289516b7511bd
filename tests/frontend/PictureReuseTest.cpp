#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/ui/DrawList.h"
#include "platform/sdl/OffscreenTarget.h"
#include "tests/frontend/FrontendFixture.h"

// What the renderer keeps from frame to frame to draw less: the picture under a fading popup, the
// textures an animation passes through, and the backdrops rasterised on a worker. Each must show
// exactly what drawing the frame afresh shows.
namespace {

using namespace Lumora;
using Engine::DrawCommand;
using Platform::OffscreenTarget;

class PictureReuseTest : public Testing::FrontendTest {
protected:
    void SetUp() override {
        FrontendTest::SetUp();
        sdl = std::make_unique<Platform::SdlLibraries>(false);
        target = OffscreenTarget::Create(kWidth, kHeight);
        ASSERT_TRUE(target);
    }
    void TearDown() override {
        target.reset();
        sdl.reset();
        FrontendTest::TearDown();
    }

    const std::string* Name(std::string name) { return &names.emplace_back(std::move(name)); }
    DrawCommand Sprite(const std::string* sprite, Engine::Vec2 center, Engine::Vec2 size) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Sprite;
        c.sprite = sprite;
        c.center = center;
        c.size = size;
        c.color = Engine::Color::White();
        return c;
    }
    // The pixels that differ between the kept target and the same list drawn on a new target, over
    // `frames` frames.
    int DifferingFromFresh(const Engine::DrawList& list, int frames = 1) {
        auto fresh = OffscreenTarget::Create(kWidth, kHeight);
        for (int i = 0; i < frames; ++i) fresh->DrawWhole(list);
        int differing = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) differing += target->PixelAt(x, y) != fresh->PixelAt(x, y);
        }
        return differing;
    }

    std::unique_ptr<Platform::SdlLibraries> sdl;
    std::unique_ptr<OffscreenTarget> target;
    std::deque<std::string> names;
};

// A board of candies under a dimming backdrop that darkens frame by frame, then a candy of the
// board moves: the kept underlay is used while the board stands still and dropped when it moves.
TEST_F(PictureReuseTest, AFadeOverAStillBoardDrawsWhatAFreshFrameDraws) {
    Engine::DrawList list;
    list.clearColor = {0.2f, 0.3f, 0.4f, 1};
    const char* candies[] = {"Game/RedCandy", "Game/BlueCandy", "Game/GreenCandy", "Game/YellowCandy"};
    for (int i = 0; i < 40; ++i)
        list.commands.push_back(
            Sprite(Name(candies[i % 4]), {40.0f + 60 * (i % 8), 100.0f + 60 * (i / 8)}, {54, 54}));
    DrawCommand dim;
    dim.size = {2000, 3000};
    dim.center = {270, 480};
    list.commands.push_back(dim);
    list.commands.push_back(Sprite(Name("UI/Star"), {270, 700}, {120, 120}));

    std::size_t underlaid = 0;
    for (int frame = 0; frame < 6; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        list.commands[40].color = {0, 0, 0, 0.1f * static_cast<float>(frame)};
        list.commands[41].size = {120.0f + 4 * static_cast<float>(frame), 120};
        target->DrawWhole(list);
        underlaid = std::max(underlaid, target->renderer().underlaid());
        EXPECT_EQ(DifferingFromFresh(list), 0);
    }
    EXPECT_EQ(underlaid, 40u) << "the still board was drawn anew every frame";

    list.commands[5].center.x += 7;
    target->DrawWhole(list);
    EXPECT_LT(target->renderer().underlaid(), 6u) << "a moved candy was taken from the old picture";
    EXPECT_EQ(DifferingFromFresh(list), 0);
}

// A candy that grows through sixty sizes, as an effect does, is drawn from a handful of textures,
// and once it rests it is drawn at its own size.
TEST_F(PictureReuseTest, AGrowingSpriteReusesTexturesAndEndsSharp) {
    Engine::DrawList list;
    list.commands.push_back(Sprite(Name("Fx/RedCandyExplosion"), {270, 480}, {30, 30}));
    for (int size = 30; size < 90; ++size) {
        list.commands[0].size = {static_cast<float>(size), static_cast<float>(size)};
        target->Draw(list);
    }
    EXPECT_LE(target->renderer().sprites().textureCount(), 10u);
    int redrawn = 0;
    while (target->Draw(list) && redrawn < 10) ++redrawn;
    EXPECT_LT(redrawn, 10) << "a resting sprite kept being drawn";
    EXPECT_EQ(DifferingFromFresh(list), 0) << "the resting sprite is not at its own size";
}

// A full-screen backdrop is rasterised on a worker and shows on the same frame on every run, however
// fast the machine: the frames before it show the clear colour and are drawn again until it comes.
TEST_F(PictureReuseTest, ABackdropFromTheWorkerShowsOnAFixedFrame) {
    Engine::DrawList list;
    list.clearColor = Engine::Color::Black();
    list.commands.push_back(Sprite(Name("Game/ForestBackground"), {270, 480}, {540, 960}));
    int shownOn = -1;
    for (int frame = 0; frame < 20 && shownOn < 0; ++frame) {
        ASSERT_TRUE(target->Draw(list)) << "a frame waiting for the backdrop was not drawn";
        if (target->PixelAt(270, 100) != 0) shownOn = frame;
    }
    EXPECT_EQ(shownOn, 10);
    EXPECT_FALSE(target->Draw(list)) << "a still backdrop kept being drawn";
    EXPECT_EQ(DifferingFromFresh(list, shownOn + 1), 0);
}

}  // namespace
