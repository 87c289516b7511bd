#include <gtest/gtest.h>

#include "platform/engine/Camera.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/ui/DrawList.h"
#include "platform/sdl/OffscreenTarget.h"
#include "tests/frontend/FrontendFixture.h"

namespace {

using namespace Lumora::Engine;

class StandInRedrawTest : public Lumora::Testing::FrontendTest {};

// A sprite that changes size a little shows its nearest texture for a few frames; the picture is
// drawn again where it stands until its own size is ready, then a still picture is not drawn at all.
TEST_F(StandInRedrawTest, AStandInIsRedrawnUntilSharpAndAStillPictureIsNotDrawn) {
    Lumora::Platform::SdlLibraries sdl(false);
    auto target = Lumora::Platform::OffscreenTarget::Create(kWidth, kHeight);
    auto whole = Lumora::Platform::OffscreenTarget::Create(kWidth, kHeight);
    ASSERT_TRUE(target && whole);
    CreateGameObject("Camera").AddComponent<Camera>();
    SpriteRenderer& candy = CreateGameObject("Candy").AddComponent<SpriteRenderer>();
    candy.sprite = "Game/RedCandy";
    DrawList list;
    auto frame = [&] {
        host->Step();
        BuildDrawList(list);
        return target->Draw(list);
    };
    EXPECT_TRUE(frame());
    EXPECT_FALSE(frame());

    candy.transform().SetLocalScale({1.1f, 1.1f, 1});
    int redrawn = 0;
    while (frame() && redrawn < 10) ++redrawn;
    EXPECT_GE(redrawn, 2) << "the stand-in was not drawn again";
    EXPECT_LT(redrawn, 10) << "a still picture kept being drawn";
    EXPECT_FALSE(frame());

    whole->DrawWhole(list);
    int differing = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) differing += target->PixelAt(x, y) != whole->PixelAt(x, y);
    }
    EXPECT_EQ(differing, 0) << "the sprite did not end at its own size";
}

}  // namespace
