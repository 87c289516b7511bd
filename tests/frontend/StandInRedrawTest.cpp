#include <gtest/gtest.h>

#include "platform/engine/Camera.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/DrawList.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/sdl/OffscreenTarget.h"
#include "tests/frontend/FrontendFixture.h"

namespace {

using namespace Lumora::Engine;
using Lumora::Platform::HeadlessHost;

class StandInRedrawTest : public Lumora::Testing::FrontendTest {};

// The fixture's screen.
constexpr int kScreenWidth = 540, kScreenHeight = 960;

// Something that changes size a little shows its nearest picture, scaled, for a few frames; it is
// drawn again where it stands until its own size is ready, then a still picture is not drawn at all,
// and it ends as a fresh draw shows it.
void ExpectStandInRedrawnUntilSharp(HeadlessHost& host, Transform& grows) {
    auto target = Lumora::Platform::OffscreenTarget::Create(kScreenWidth, kScreenHeight);
    auto whole = Lumora::Platform::OffscreenTarget::Create(kScreenWidth, kScreenHeight);
    ASSERT_TRUE(target && whole);
    DrawList list;
    auto frame = [&] {
        host.Step();
        BuildDrawList(list);
        return target->Draw(list);
    };
    EXPECT_TRUE(frame());
    EXPECT_FALSE(frame());

    grows.SetLocalScale({1.1f, 1.1f, 1});
    int redrawn = 0;
    while (frame() && redrawn < 10) ++redrawn;
    EXPECT_GE(redrawn, 2) << "the stand-in was not drawn again";
    EXPECT_LT(redrawn, 10) << "a still picture kept being drawn";
    EXPECT_FALSE(frame());

    whole->DrawWhole(list);
    int differing = 0;
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) differing += target->PixelAt(x, y) != whole->PixelAt(x, y);
    }
    EXPECT_EQ(differing, 0) << "it did not end at its own size";
}

TEST_F(StandInRedrawTest, AGrowingSpriteIsRedrawnUntilSharpThenLeftStill) {
    Lumora::Platform::SdlLibraries sdl(false);
    CreateGameObject("Camera").AddComponent<Camera>();
    SpriteRenderer& candy = CreateGameObject("Candy").AddComponent<SpriteRenderer>();
    candy.sprite = "Game/RedCandy";
    ExpectStandInRedrawnUntilSharp(*host, candy.transform());
}

// A popup's title grows in with it: its font size is not rendered anew on every frame.
TEST_F(StandInRedrawTest, AGrowingLabelIsRedrawnUntilSharpThenLeftStill) {
    Lumora::Platform::SdlLibraries sdl(false);
    GameObject& canvasObject = CreateGameObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    RectTransform& label = CreateUiObject("Title", &canvasObject);
    label.sizeDelta = {700, 160};
    Text& text = label.gameObject().AddComponent<Text>();
    text.fontSize = 64;
    text.text = "Level 12 goals";
    ExpectStandInRedrawnUntilSharp(*host, label.transform());
}

}  // namespace
