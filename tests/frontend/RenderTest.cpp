/*
 * Small scenes are rendered into an offscreen target and single pixels are compared with the
 * expected colour. A test creates objects, steps the host, then calls Draw, which rebuilds the
 * draw list, paints it and reads one pixel; further pixels of the same picture come straight from
 * the target. The target and the list live through a whole test, so later draws build on what
 * earlier ones left. The signature test compares draw lists alone and paints nothing.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Camera.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/DrawList.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/sdl/OffscreenTarget.h"
#include "tests/frontend/FrontendFixture.h"

namespace {

using namespace Lumora::Engine;
using Lumora::Platform::OffscreenTarget;

// Colours are 0xRRGGBB, the form in which PixelAt's results are compared.
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;

class RenderTest : public Lumora::Testing::FrontendTest {
protected:
    // The base fixture comes first because the camera is created in its scene, and SDL is up
    // before the target is made. The black background makes an uncovered pixel read as 0.
    void SetUp() override {
        FrontendTest::SetUp();
        sdl = std::make_unique<Lumora::Platform::SdlLibraries>(false);
        target = OffscreenTarget::Create(kWidth, kHeight);
        ASSERT_TRUE(target);
        Camera& camera = CreateGameObject("Camera").AddComponent<Camera>();
        // Half the visible height in world units: 5 shows 10 units from top to bottom.
        camera.orthographicSize = 5;
        camera.backgroundColor = Color::Black();
    }
    void TearDown() override {
        // Torn down in the reverse of SetUp's order, so the target goes while SDL is still loaded.
        target.reset();
        sdl.reset();
        FrontendTest::TearDown();
    }

    // The returned reference belongs to the new object's component and must not be used once that
    // object is destroyed.
    SpriteRenderer& Square(Vec3 position, Color color, int order) {
        GameObject& object = CreateGameObject("Square");
        object.transform().SetPosition(position);
        SpriteRenderer& sprite = object.AddComponent<SpriteRenderer>();
        sprite.sprite = "Fx/Square";  // a white SVG square, tinted
        sprite.color = color;
        sprite.sortingOrder = order;
        return sprite;
    }

    // Paints the current state and reads the pixel at `at`, counted from the top left. The host
    // isn't stepped here: a new colour, alpha or fill amount shows at once, while tests that
    // create objects step first.
    std::uint32_t Draw(Vec2 at) {
        BuildDrawList(list);
        target->Draw(list);
        return target->PixelAt(static_cast<int>(at.x), static_cast<int>(at.y));
    }

    std::unique_ptr<Lumora::Platform::SdlLibraries> sdl;
    std::unique_ptr<OffscreenTarget> target;
    DrawList list;
};

TEST_F(RenderTest, WorldSpriteShowsAtItsCameraPosition) {
    // 960 px show 10 world units: one unit is 96 px, and (2, 3) lies right of and above the centre.
    Square({2, 3, 0}, {1, 0, 0, 1}, 0);
    host->Step();
    // World y points up and pixel y down, so y is subtracted: (2, 3) lands on pixel (462, 192).
    const Vec2 expected{270 + 2 * 96, 480 - 3 * 96};
    EXPECT_EQ(Draw(expected), kRed);
    EXPECT_EQ(target->PixelAt(static_cast<int>(expected.x + 30), static_cast<int>(expected.y + 30)), kRed);
    // The sample 30 px off the centre is inside the square and this one, 60 px off, is outside,
    // which bounds its size as well as its position.
    EXPECT_EQ(target->PixelAt(static_cast<int>(expected.x + 60), static_cast<int>(expected.y)), 0x000000u);
    EXPECT_EQ(target->PixelAt(270, 480), 0x000000u);
}

TEST_F(RenderTest, SortingOrderDecidesWhatIsOnTopWhateverTheHierarchy) {
    struct Case {
        int redOrder, blueOrder;
        std::uint32_t expected;
    };
    for (const Case& c : {Case{1, 0, kRed}, Case{0, 1, kBlue}, Case{0, 0, kBlue}}) {
        SpriteRenderer& red = Square({0, 0, 0}, {1, 0, 0, 1}, c.redOrder);
        SpriteRenderer& blue = Square({0, 0, 0}, {0, 0, 1, 1}, c.blueOrder);
        host->Step();
        // Equal orders fall back to hierarchy order: the later object draws on top.
        EXPECT_EQ(Draw({270, 480}), c.expected) << c.redOrder << " vs " << c.blueOrder;
        // Both squares are removed before the next case, or they would compete for the same centre
        // pixel.
        Destroy(red.gameObject());
        Destroy(blue.gameObject());
        host->Step();
    }
}

TEST_F(RenderTest, CanvasDrawsAboveTheWorldAndGroupAlphaBlends) {
    // The high sorting order shows that even a front-most world sprite stays beneath the canvas.
    Square({0, 0, 0}, {1, 0, 0, 1}, 100);
    GameObject& canvasObject = CreateGameObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    RectTransform& panel = CreateUiObject("Panel", &canvasObject);
    panel.sizeDelta = {400, 400};
    Image& image = panel.gameObject().AddComponent<Image>();
    image.color = {0, 0, 1, 1};
    host->Step();
    EXPECT_EQ(Draw({270, 480}), kBlue);

    CanvasGroup& group = panel.gameObject().AddComponent<CanvasGroup>();
    group.alpha = 0.5f;
    // Half of the blue panel over the red square leaves about 255 * 0.5 = 128 in both channels.
    // The tolerance of 3 allows for rounding in the blend.
    const std::uint32_t blended = Draw({270, 480});
    EXPECT_NEAR(static_cast<int>(blended >> 16), 128, 3);
    EXPECT_NEAR(static_cast<int>(blended & 0xFF), 128, 3);
}

TEST_F(RenderTest, SpritesSharingATextureEachShowTheirOwnTintFrameAfterFrame) {
    // Same sprite, same size: one cached texture, whose tint each draw sets only when it differs.
    SpriteRenderer& left = Square({-1.5f, 0, 0}, {1, 0, 0, 1}, 0);
    SpriteRenderer& middle = Square({0, 0, 0}, {1, 1, 1, 1}, 1);
    // 1.5 units are 144 px, which gives the sample points below. The rising orders fix the drawing
    // sequence as left, middle, right, so the tint changes between neighbours in a known way.
    SpriteRenderer& right = Square({1.5f, 0, 0}, {1, 0, 0, 1}, 2);
    struct Frame {
        Color left, middle, right;
        std::uint32_t expected[3];
    };
    // The first frame switches the tint and back. In the second, the left square has alpha 0 and
    // must leave the background black. The third starts with the white that the second ended on
    // and repeats it, so a tint that is already set is covered too.
    const Frame frames[] = {
        {{1, 0, 0, 1}, {1, 1, 1, 1}, {1, 0, 0, 1}, {kRed, 0xFFFFFF, kRed}},
        {{0, 0, 1, 0}, {0, 1, 0, 1}, {1, 1, 1, 1}, {0x000000, 0x00FF00, 0xFFFFFF}},
        {{1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 1, 1}, {0xFFFFFF, 0xFFFFFF, kBlue}},
    };
    for (std::size_t f = 0; f < std::size(frames); ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        left.color = frames[f].left;
        middle.color = frames[f].middle;
        right.color = frames[f].right;
        host->Step();
        // Called for the painting only; the pixel it returns isn't used.
        Draw({0, 0});
        EXPECT_EQ(target->PixelAt(270 - 144, 480), frames[f].expected[0]);
        EXPECT_EQ(target->PixelAt(270, 480), frames[f].expected[1]);
        EXPECT_EQ(target->PixelAt(270 + 144, 480), frames[f].expected[2]);
    }
}

TEST_F(RenderTest, SignatureChangesOnlyWithWhatIsShown) {
    GameObject& canvasObject = CreateGameObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    RectTransform& label = CreateUiObject("Label", &canvasObject);
    Text& text = label.gameObject().AddComponent<Text>();
    text.text = "Score 10";
    host->Step();
    BuildDrawList(list);
    const auto first = list.Signature();
    // Stepping on without a change to the scene must give an equal signature, even though the list
    // is built anew.
    host->Step(5);
    BuildDrawList(list);
    EXPECT_EQ(list.Signature(), first);
    text.text = "Score 20";
    BuildDrawList(list);
    EXPECT_NE(list.Signature(), first);
}

TEST_F(RenderTest, FilledImageShowsOnlyItsFilledPart) {
    GameObject& canvasObject = CreateGameObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    RectTransform& bar = CreateUiObject("Bar", &canvasObject);
    bar.sizeDelta = {800, 200};  // 400 x 100 px, centred
    Image& image = bar.gameObject().AddComponent<Image>();
    image.sprite = "Fx/Square";
    image.color = {1, 0, 0, 1};
    image.type = ImageType::Filled;
    image.fillMethod = FillMethod::Horizontal;
    image.fillAmount = 0.25f;
    host->Step();
    // The bar covers x from 70 to 470, so a quarter fill ends at 170: the sample at 120 is inside
    // and the centre at 270 is not.
    EXPECT_EQ(Draw({270 - 150, 480}), kRed);  // the left quarter
    EXPECT_EQ(target->PixelAt(270, 480), 0x000000u);
    image.fillMethod = FillMethod::Radial360;
    image.fillOrigin = 2;  // from the top, clockwise: the first quarter is the top-right
    // With the amount still 0.25, the samples at (370, 450) and (170, 450) mirror each other about
    // the bar's centre, and only the right one lies in the filled quarter.
    EXPECT_EQ(Draw({270 + 100, 480 - 30}), kRed);
    EXPECT_EQ(target->PixelAt(270 - 100, 480 - 30), 0x000000u);
}

}  // namespace

namespace {

// A change in the top-left corner redraws that corner only: a full-screen picture drawn there must
// not paint over what the last frame left elsewhere.
TEST_F(RenderTest, ADamagedCornerKeepsTheRestOfThePicture) {
    GameObject& canvasObject = CreateGameObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    RectTransform& backdrop = CreateUiObject("Backdrop", &canvasObject);
    backdrop.StretchToParent();
    backdrop.gameObject().AddComponent<Image>().color = {0, 0, 1, 1};
    RectTransform& corner = CreateUiObject("Corner", &canvasObject);
    // Anchors count y upwards, so {0, 1} is the top left, while pixel (10, 10) counts from the
    // top. 100 units are 50 px here, which puts that pixel inside the corner.
    corner.anchorMin = corner.anchorMax = corner.pivot = {0, 1};
    corner.sizeDelta = {100, 100};
    Image& cornerImage = corner.gameObject().AddComponent<Image>();
    cornerImage.color = {1, 0, 0, 1};
    // Created after the backdrop and therefore drawn over it. If the backdrop were repainted
    // beyond the changed corner, this spot would turn blue.
    RectTransform& bottom = CreateUiObject("Bottom", &canvasObject);
    bottom.anchorMin = bottom.anchorMax = bottom.pivot = {0.5f, 0};
    bottom.sizeDelta = {100, 100};
    bottom.gameObject().AddComponent<Image>().color = {1, 0, 0, 1};
    host->Step();
    EXPECT_EQ(Draw({kWidth / 2.0f, kHeight - 10.0f}), kRed);

    // Nothing else changes between the two draws, so the damage is limited to the corner.
    cornerImage.color = {0, 1, 0, 1};
    host->Step();
    EXPECT_EQ(Draw({10, 10}), 0x00FF00u);
    EXPECT_EQ(target->PixelAt(kWidth / 2, kHeight - 10), kRed);
}

}  // namespace
