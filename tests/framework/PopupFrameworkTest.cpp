/*
 * Drives popups, animated buttons and scene fades frame by frame on a headless host. The fixture
 * puts one full-screen button behind everything, so a tap that no popup absorbs shows up in
 * behindClicks. Popups are requested through the scene controller, appear in its currentPopups and
 * currentPanels lists a frame or more later, and leave the popup list as soon as they close,
 * before their animation ends. Most checks therefore depend on how much engine time was run since
 * the last tap or request.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AlertPopup.h"
#include "core/AnimatedButton.h"
#include "core/BaseScene.h"
#include "core/CoreTemplates.h"
#include "core/FrameworkWidgets.h"
#include "core/Transition.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/headless/HeadlessHost.h"
#include "tests/framework/HostTap.h"

namespace {

using namespace Lumora;
using Core::AlertPopup;
using Core::AnimatedButton;
using Core::BaseScene;
using Engine::GameObject;

// A screen with a canvas, a scene controller and one full-screen button behind everything.
class PopupFrameworkTest : public ::testing::Test {
protected:
    // The templates are registered before anything is built from them, and the controller gets its
    // canvas before a test asks it for a popup. The closing step gives the new objects a frame
    // before the first tap arrives.
    void SetUp() override {
        Core::RegisterCoreTemplates();
        GameObject& canvasObject = Engine::CreateGameObject("Canvas");
        canvasObject.AddComponent<Engine::Canvas>();
        canvas = &canvasObject;
        behind = &Core::MakeAnimatedButton(&canvasObject, "Behind", {0, 0}, {1080, 1920},
                                           Engine::Color::White(), "");
        behind->onClick.AddListener([this] { ++behindClicks; });
        scene = &Engine::CreateGameObject("Scene").AddComponent<BaseScene>();
        scene->canvas = &canvasObject;
        host.Step();
    }

    // A press and release at a point of the 1080 x 1920 reference screen.
    void Tap(Engine::Vec2 reference) { Testing::Tap(host, reference); }

    // Index 0 is the lowest popup. Gives null when the index is past the end or the entry's object
    // is gone, so a test should first assert the size of the list.
    AlertPopup* OpenAlert(std::size_t index) {
        return index < scene->currentPopups.size() && scene->currentPopups[index]
                   ? scene->currentPopups[index]->GetComponent<AlertPopup>()
                   : nullptr;
    }

    // Declared first so that it is built before the references below and destroyed after them.
    Platform::HeadlessHost host;
    Engine::Ref<GameObject> canvas;
    Engine::Ref<AnimatedButton> behind;
    Engine::Ref<BaseScene> scene;
    int behindClicks = 0;
};

constexpr Engine::Vec2 kCorner{60, 60};       // outside any popup
constexpr Engine::Vec2 kOkButton{540, 1180};  // the alert's OK button, centred on screen

TEST_F(PopupFrameworkTest, AClickRunsItsActionATenthLaterAndASecondClickWithinHalfASecondIsDropped) {
    std::vector<double> clicks;
    behind->onClick.AddListener([&] { clicks.push_back(Engine::Time::time()); });
    Tap(kCorner);
    const double tapped = Engine::Time::time();  // the release frame
    EXPECT_EQ(behind->animator->currentState(), "Pressed");
    host.RunFor(0.05);
    EXPECT_TRUE(clicks.empty());
    host.RunFor(0.1);
    ASSERT_EQ(clicks.size(), 1u);
    // The tolerance of 1.5 frames at 60 a second, 0.025 s, covers the action landing on a whole
    // frame.
    EXPECT_NEAR(clicks[0] - tapped, 0.1, 1.5 / 60);

    Tap(kCorner);  // 0.2 s after the first: dropped
    host.RunFor(0.4);
    EXPECT_EQ(clicks.size(), 1u);
    // This release comes about 0.62 s after the first one but just 0.43 s after the dropped one,
    // so it also shows that a dropped click does not start the half second anew.
    Tap(kCorner);  // past the half second: taken
    host.RunFor(0.2);
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(PopupFrameworkTest, ANonInteractableButtonPlaysNothingAndRunsNothing) {
    behind->interactable = false;
    Tap(kCorner);
    // Three times the 0.1 s click delay, so an action that was merely late would still be caught.
    host.RunFor(0.3);
    EXPECT_EQ(behindClicks, 0);
    EXPECT_FALSE(behind->blockInput);
    EXPECT_EQ(behind->animator->currentState(), Engine::Animator::kIdle);
}

TEST_F(PopupFrameworkTest, APopupOpenedFromAnotherPopupsCallbackStacksAboveIt) {
    std::vector<std::string> order;
    // The second popup is requested while the first is still being configured, which is the nested
    // case: the scene has to finish the first opening and keep the second request.
    scene->OpenPopup<AlertPopup>(std::string(Core::kAlertPopupTemplate), [&](AlertPopup& first) {
        order.push_back("first configured");
        first.onOpen.AddListener([&] { order.push_back("first onOpen"); });
        first.SetTitle("First");
        scene->OpenPopup<AlertPopup>(std::string(Core::kAlertPopupTemplate), [&](AlertPopup& second) {
            order.push_back("second configured");
            second.SetTitle("Second");
        });
    });
    EXPECT_TRUE(scene->currentPopups.empty());  // opening takes a frame
    host.RunFor(0.6);                           // opened, and their opening animations played
    ASSERT_EQ(scene->currentPopups.size(), 2u);
    EXPECT_EQ(scene->currentPanels.size(), 2u);
    EXPECT_EQ(OpenAlert(0)->titleText->text, "First");
    EXPECT_EQ(OpenAlert(1)->titleText->text, "Second");
    EXPECT_GT(OpenAlert(1)->gameObject().SiblingIndex(), OpenAlert(0)->gameObject().SiblingIndex());
    EXPECT_EQ(order.front(), "first configured");  // before the popup's own first frame
    // The second popup is not configured inside the first one's callback; the first gets as far as
    // its onOpen before that.
    EXPECT_EQ(order[1], "first onOpen");
    EXPECT_EQ(Core::OpenPopupsInStackOrder(),
              (std::vector<GameObject*>{&OpenAlert(0)->gameObject(), &OpenAlert(1)->gameObject()}));

    // The OK button hit is the top popup's; the lower one and its blocker stay.
    Engine::Ref<AlertPopup> top = OpenAlert(1);
    // Both alerts have their OK button at this point, so the tap tells which one is on top. The
    // 0.2 s that follow cover the click delay of 0.1 s but not the whole closing animation, which
    // keeps `top` valid for the second Close.
    Tap(kOkButton);
    host.RunFor(0.2);
    ASSERT_EQ(scene->currentPopups.size(), 1u);
    top->Close();  // already closing: must not take the lower popup's entry
    ASSERT_EQ(scene->currentPopups.size(), 1u);
    EXPECT_EQ(OpenAlert(0)->titleText->text, "First");
    EXPECT_EQ(scene->currentPanels.size(), 1u);
    host.RunFor(0.5);
    EXPECT_FALSE(top);  // gone after its closing animation
    EXPECT_TRUE(scene->currentPanels.back());
}

TEST_F(PopupFrameworkTest, ClicksBehindAnOpenPopupAreAbsorbedAlsoForAFifthOfASecondAfterItCloses) {
    scene->OpenPopup<AlertPopup>(std::string(Core::kAlertPopupTemplate));
    host.Step(2);
    ASSERT_EQ(scene->currentPopups.size(), 1u);
    Tap(kCorner);
    host.RunFor(0.6);
    EXPECT_EQ(behindClicks, 0);

    // The entry goes at once, while the blocking panel stays for its fade. The next tap lands
    // about 0.13 s later, inside the fifth of a second; the one after that comes well past it.
    scene->CloseCurrentPopup();
    EXPECT_TRUE(scene->currentPopups.empty());
    host.RunFor(0.1);
    Tap(kCorner);  // the panel is still fading
    host.RunFor(0.6);
    EXPECT_EQ(behindClicks, 0);
    Tap(kCorner);
    host.RunFor(0.2);
    EXPECT_EQ(behindClicks, 1);
}

TEST_F(PopupFrameworkTest, ASceneFadeShowsFullColourAtHalfItsDurationAndLoadsTheSceneThere) {
    constexpr float kDuration = 0.8f;
    // Declared ahead of the scene callback, which captures it by reference. It is filled in after
    // LoadLevel returns, in time because the callback runs half a fade later.
    Engine::Ref<Core::Transition> fade;
    float alphaAtLoad = -1;
    double loadedAfter = -1;
    const double start = Engine::Time::time();
    host.engine().RegisterScene("Next", [&] {
        alphaAtLoad = fade->overlayAlpha();
        loadedAfter = Engine::Time::time() - start;
    });
    Core::Transition::LoadLevel("Next", kDuration, Engine::Color::Black());
    fade = Engine::Find("Transition")->GetComponent<Core::Transition>();
    // A quarter of 0.8 s is 0.2 s, halfway up the 0.4 s ramp to full colour, hence an alpha near
    // 0.5.
    host.RunFor(kDuration / 4);
    EXPECT_NEAR(fade->overlayAlpha(), 0.5f, 0.1f);  // a linear ramp, give or take its first frames

    ASSERT_TRUE(host.RunUntil([&] { return loadedAfter >= 0; }, 2));
    EXPECT_EQ(host.engine().activeScene().name(), "Next");
    EXPECT_EQ(alphaAtLoad, 1.0f);
    EXPECT_NEAR(loadedAfter, kDuration / 2, 2.5 / 60);
    // The overlay has to outlive the scene change, since its second half uncovers the new scene;
    // it is gone once the full 0.8 s are over.
    ASSERT_TRUE(Engine::Find("TransitionCanvas"));

    ASSERT_TRUE(host.RunUntil([] { return Engine::Find("TransitionCanvas") == nullptr; }, 2));
    EXPECT_NEAR(Engine::Time::time() - start, kDuration, 3.5 / 60);
}

}  // namespace
