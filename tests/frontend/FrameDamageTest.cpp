/*
 * Checks that redrawing only what changed between frames stays narrow, exact and finally stops.
 * Each test places objects in a headless scene, turns them into a draw list and hands that list
 * on, either to FrameDamage, whose reported regions are read directly, or to an offscreen target,
 * whose pixels or return value are checked. Damage is found by comparing a list with the one
 * before it, so the lists must be built and passed on in frame order.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/FrameDamage.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/sdl/OffscreenTarget.h"
#include "tests/frontend/FrontendFixture.h"

namespace {

using namespace Lumora::Engine;

class FrameDamageTest : public Lumora::Testing::FrontendTest {
protected:
    // The base SetUp comes first: it sets the screen size and makes the host before the first
    // object is created.
    void SetUp() override {
        FrontendTest::SetUp();
        CreateGameObject("Camera").AddComponent<Camera>().backgroundColor = {0.1f, 0.1f, 0.2f, 1};
    }

    // The sprite's name also names its object. The returned reference lets a test move or reorder
    // the sprite between frames.
    SpriteRenderer& Sprite(const char* sprite, Vec3 at, int order) {
        GameObject& o = CreateGameObject(sprite);
        o.transform().SetPosition(at);
        SpriteRenderer& s = o.AddComponent<SpriteRenderer>();
        s.sprite = sprite;
        s.sortingOrder = order;
        return s;
    }
};

TEST_F(FrameDamageTest, OnlyTheChangedAreaIsReported) {
    SpriteRenderer& moving = Sprite("Game/RedCandy", {0, 0, 0}, 0);
    Sprite("Game/BlueCandy", {-2, 3, 0}, 0);
    FrameDamage damage;
    DrawList list;
    BuildDrawList(list);
    // With no earlier list to compare against, the first update has to report the full screen.
    EXPECT_TRUE(damage.Update(list, kWidth, kHeight).full);
    BuildDrawList(list);
    const auto same = damage.Update(list, kWidth, kHeight);
    EXPECT_FALSE(same.full);
    EXPECT_TRUE(same.regions.empty());

    moving.transform().SetPosition({1, 0, 0});  // 96 px to the right
    BuildDrawList(list);
    const auto moved = damage.Update(list, kWidth, kHeight);
    ASSERT_FALSE(moved.full);
    // The place the candy left and the place it reached come back as one joined region.
    ASSERT_EQ(moved.regions.size(), 1u);
    const Rect r = moved.regions[0];
    // World (0, 0) is the screen's middle, (270, 480), and one unit is 96 px. The region must
    // cover the old place as well as the new one, or the candy would stay visible where it was.
    EXPECT_TRUE(r.Contains({270 - 40, 480}) && r.Contains({270 + 96 + 40, 480}));
    EXPECT_FALSE(r.Contains({270 - 2 * 96, 480 - 3 * 96}));  // the still candy is left alone

    damage.Invalidate();
    BuildDrawList(list);
    EXPECT_TRUE(damage.Update(list, kWidth, kHeight).full);
}

// Redrawing only the changed regions must give exactly the picture a full redraw gives.
TEST_F(FrameDamageTest, PartialRedrawsMatchFullRedraws) {
    // Declared before the targets, so it is destroyed after them.
    Lumora::Platform::SdlLibraries sdl(false);
    auto partial = Lumora::Platform::OffscreenTarget::Create(kWidth, kHeight);
    auto whole = Lumora::Platform::OffscreenTarget::Create(kWidth, kHeight);
    ASSERT_TRUE(partial && whole);

    SpriteRenderer& back = Sprite("Game/GreenCandy", {0, 0, 0}, 0);
    SpriteRenderer& front = Sprite("Game/YellowCandy", {-3, 0, 0}, 1);
    front.gameObject().AddComponent<Animator>();
    ParticleSystem& fx = CreateGameObject("Fx").AddComponent<ParticleSystem>();
    fx.loop = true;
    fx.emissionRate = 40;
    fx.gravity = 3;
    GameObject& canvasObject = CreateGameObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    RectTransform& label = CreateUiObject("Score", &canvasObject);
    label.sizeDelta = {600, 120};
    label.SetAnchoredPosition({0, 700});
    Text& text = label.gameObject().AddComponent<Text>();
    text.fontSize = 60;

    DrawList list;
    // The front candy moves from x = -3 to about 3.23 and passes the back one near frame 43. At
    // frame 45 it is at 0.15, so the two overlap when their order is swapped.
    for (int frame = 0; frame < 90; ++frame) {
        front.transform().SetPosition({-3 + static_cast<float>(frame) * 0.07f, 0, 0});
        if (frame % 20 == 0) front.gameObject().GetComponent<Animator>()->SetTrigger("Pop");
        if (frame == 45) back.sortingOrder = 2;  // a change of order alone
        // Integer division holds the label still for ten frames at a time: frame 37 gives 30.
        text.text = "Score " + std::to_string(frame / 10 * 10);
        host->Step();
        BuildDrawList(list);
        partial->Draw(list);
        whole->DrawWhole(list);
        // Pixels are compared on frames 14, 29, 44, 59, 74 and 89 only.
        if (frame % 15 != 14) continue;
        int differing = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) differing += partial->PixelAt(x, y) != whole->PixelAt(x, y);
        }
        ASSERT_EQ(differing, 0) << "frame " << frame;
    }
}

}  // namespace

namespace {

// A candy on the board and the same candy smaller in the goal row: both sizes get their own picture,
// so a still screen stops being redrawn.
TEST_F(FrameDamageTest, ASpriteShownAtTwoSizesSettlesIntoAStillPicture) {
    Lumora::Platform::SdlLibraries sdl(false);
    auto target = Lumora::Platform::OffscreenTarget::Create(kWidth, kHeight);
    ASSERT_TRUE(target);
    Sprite("Game/RedCandy", {0, 0, 0}, 0);
    GameObject& canvasObject = CreateGameObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    RectTransform& goal = CreateUiObject("Goal", &canvasObject);
    goal.sizeDelta = {75, 75};
    goal.gameObject().AddComponent<Image>().sprite = "Game/RedCandy";

    DrawList list;
    int redrawn = 0;
    for (int frame = 0; frame < 30; ++frame) {
        host->Step();
        BuildDrawList(list);
        const bool drawn = target->Draw(list);
        // The first ten frames may still draw while the pictures settle; in the twenty after them
        // a single draw fails the test.
        if (frame >= 10) redrawn += drawn ? 1 : 0;
    }
    EXPECT_EQ(redrawn, 0);
}

}  // namespace
