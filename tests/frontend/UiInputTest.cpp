/*
 * Drives buttons, toggles, sliders, text fields and scroll views with simulated pointer and text
 * input, and checks which object reacts. The fixture sets a canvas beside a world object that
 * counts the presses it sees, so a test can tell a press the UI caught from one that passed
 * through. Tests build their widgets, step the host, then point at the screen. Widget sizes are in
 * canvas units and pointer positions in pixels, two units to a pixel, so the 540 x 960 screen
 * spans 1080 x 1920 units.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"
#include "tests/frontend/FrontendFixture.h"

namespace {

using namespace Lumora::Engine;

// A world object that counts the presses it is shown, as the board's input polling does.
class WorldPresses : public Behaviour {
public:
    int presses = 0;
    // Adds one for a frame in which the pointer went down. A press caught by the UI has to read as
    // false here, which is what the tests expecting zero presses rely on.
    void Update() override { presses += Input::pointerDown() ? 1 : 0; }
};

class UiInputTest : public Lumora::Testing::FrontendTest {
protected:
    void SetUp() override {
        FrontendTest::SetUp();
        canvasObject = &CreateGameObject("Canvas");
        canvasObject->AddComponent<Canvas>();
        world = &CreateGameObject("Board").AddComponent<WorldPresses>();
    }

    // A 400 x 200 (canvas units) button centred at `at` canvas units from the centre.
    Button& MakeButton(Vec2 at, int& clicks, GameObject* parent = nullptr) {
        // Without a parent the button sits directly on the fixture's canvas; a test passes one to
        // put it under a group or on another canvas.
        RectTransform& rt = CreateUiObject("Button", parent ? parent : canvasObject);
        rt.sizeDelta = {400, 200};
        rt.SetAnchoredPosition(at);
        rt.gameObject().AddComponent<Image>();
        Button& button = rt.gameObject().AddComponent<Button>();
        // The listener holds the caller's counter by reference, so the counter must outlive the
        // button or at least its last click.
        button.onClick.AddListener([&clicks] { ++clicks; });
        return button;
    }

    // A vertical scroll view of 800 x 1200 canvas units over content `contentHeight` tall.
    ScrollRect& MakeVerticalScroll(float contentHeight) {
        RectTransform& view = CreateUiObject("Viewport", canvasObject);
        view.sizeDelta = {800, 1200};
        view.gameObject().AddComponent<Image>();
        RectTransform& content = CreateUiObject("Content", &view.gameObject());
        // The content hangs from the viewport's top edge and takes its full width. With the pivot
        // on top as well, an anchored y of 0 means scrolled to the top, and a growing y moves the
        // content up.
        content.anchorMin = {0, 1};
        content.anchorMax = {1, 1};
        content.pivot = {0.5f, 1};
        content.sizeDelta = {0, contentHeight};
        ScrollRect& scroll = view.gameObject().AddComponent<ScrollRect>();
        scroll.content = Ref<RectTransform>(content);
        scroll.horizontal = false;
        return scroll;
    }

    // Plain pointers to objects made anew in SetUp for each test; the fixture does not delete them
    // itself.
    GameObject* canvasObject = nullptr;
    WorldPresses* world = nullptr;
};

TEST_F(UiInputTest, ClickRunsListenersAndTheWorldDoesNotSeeThePress) {
    int clicks = 0;
    Button& button = MakeButton({0, 0}, clicks);
    host->Step();
    Click(CentreOf(*button.gameObject().GetComponent<RectTransform>()));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(world->presses, 0);

    Click({20, 20});  // off the button: the world gets it
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(world->presses, 1);
}

TEST_F(UiInputTest, ClickNeedsPressAndReleaseOnTheSameButton) {
    int a = 0, b = 0;
    Button& first = MakeButton({0, 300}, a);
    Button& second = MakeButton({0, -300}, b);
    host->Step();
    Press(CentreOf(*first.gameObject().GetComponent<RectTransform>()));
    Release(CentreOf(*second.gameObject().GetComponent<RectTransform>()));
    // The buttons are 600 units, or 300 pixels, apart. The sum covers both wrong outcomes: the
    // click going to the button pressed or to the one released on.
    EXPECT_EQ(a + b, 0);
}

TEST_F(UiInputTest, NonInteractableButtonsRunNothingButStillCatchThePointer) {
    struct Case {
        const char* what;
        bool buttonInteractable;
        bool groupInteractable;
    };
    // One switch is off at a time, so each is shown to be enough by itself to stop the click. The
    // world count must stay at zero too: a disabled button still covers what lies behind it.
    for (const Case& c : {Case{"button off", false, true}, Case{"group off", true, false}}) {
        int clicks = 0;
        RectTransform& holder = CreateUiObject("Group", canvasObject);
        holder.StretchToParent();
        holder.gameObject().AddComponent<CanvasGroup>().interactable = c.groupInteractable;
        Button& button = MakeButton({0, 0}, clicks, &holder.gameObject());
        button.interactable = c.buttonInteractable;
        host->Step();
        Click(CentreOf(*button.gameObject().GetComponent<RectTransform>()));
        EXPECT_EQ(clicks, 0) << c.what;
        EXPECT_EQ(world->presses, 0) << c.what;
        // The old group must be gone before the next round puts another in the same place, and
        // before `clicks`, which the listener refers to, goes out of scope.
        Destroy(holder.gameObject());
        host->Step();
    }
}

TEST_F(UiInputTest, AButtonScaledToNothingCatchesNoTapUntilItSpringsIn) {
    int behind = 0, folded = 0;
    Button& back = MakeButton({0, 0}, behind);
    // Above the other button, folded away as a menu's buttons are before their intro tween.
    Button& front = MakeButton({0, 500}, folded);
    // With x and y scaled to 0 the four corners fall on one point, so neither press below, one at
    // the screen centre and one near a corner, may count as inside.
    front.transform().SetLocalScale(Vec3(0, 0, 1));
    host->Step();
    const Vec2 backCentre = CentreOf(*back.gameObject().GetComponent<RectTransform>());
    Click(backCentre);
    Click({20, 20});
    EXPECT_EQ(folded, 0) << "a folded button covers no point of the screen";
    EXPECT_EQ(behind, 1);
    EXPECT_EQ(world->presses, 1);

    front.transform().SetLocalScale(Vec3::One());
    host->Step();
    // The rectangle is back at full size, so the same button now takes a tap at its own centre.
    Click(CentreOf(*front.gameObject().GetComponent<RectTransform>()));
    EXPECT_EQ(folded, 1);
}

TEST_F(UiInputTest, GroupThatDoesNotBlockRaycastsLetsClicksThrough) {
    int behind = 0;
    Button& back = MakeButton({0, 0}, behind);
    RectTransform& overlay = CreateUiObject("Overlay", canvasObject);
    overlay.StretchToParent();
    overlay.gameObject().AddComponent<Image>().color = Color::Clear();  // invisible, still catches
    host->Step();
    const Vec2 centre = CentreOf(*back.gameObject().GetComponent<RectTransform>());
    // The overlay was created after the button and covers the whole canvas, so it lies on top and
    // takes this click.
    Click(centre);
    EXPECT_EQ(behind, 0);

    CanvasGroup& group = overlay.gameObject().AddComponent<CanvasGroup>();
    // The group takes the overlay's image out of the pointer's way, so a click at the same point
    // now reaches the button behind.
    group.blocksRaycasts = false;
    Click(centre);
    EXPECT_EQ(behind, 1);
}

TEST_F(UiInputTest, HigherSortingCanvasCatchesFirst) {
    int low = 0, high = 0;
    MakeButton({0, 0}, low);
    GameObject& topCanvas = CreateGameObject("Top");
    topCanvas.AddComponent<Canvas>().sortingOrder = 10;
    MakeButton({0, 0}, high, &topCanvas);
    canvasObject->GetComponent<Canvas>()->sortingOrder = 0;
    host->Step();
    // The middle of the 540 x 960 screen, where both buttons lie on top of each other; sorting
    // order 10 against 0 decides.
    Click({270, 480});
    EXPECT_EQ(high, 1);
    EXPECT_EQ(low, 0);
}

TEST_F(UiInputTest, ToggleGroupKeepsExactlyOneOn) {
    ToggleGroup& group = canvasObject->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        RectTransform& rt = CreateUiObject("Toggle", canvasObject);
        rt.sizeDelta = {200, 200};
        // The centres are at -300, 0 and 300 units. Being 200 wide, the toggles leave gaps of 100
        // between them, so a click lands on one.
        rt.SetAnchoredPosition({static_cast<float>(i - 1) * 300, 0});
        rt.gameObject().AddComponent<Image>();
        Toggle& t = rt.gameObject().AddComponent<Toggle>();
        t.SetGroup(&group);
        toggles.push_back(&t);
    }
    toggles[0]->SetIsOn(true);
    host->Step();
    auto centre = [&](int i) { return CentreOf(*toggles[i]->gameObject().GetComponent<RectTransform>()); };
    Click(centre(2));
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[2]->isOn());
    Click(centre(2));  // the last one on cannot be switched off
    EXPECT_TRUE(toggles[2]->isOn());
    // The same click that was refused above now succeeds and leaves the group with nothing on.
    group.allowSwitchOff = true;
    Click(centre(2));
    EXPECT_FALSE(group.AnyTogglesOn());
}

TEST_F(UiInputTest, SliderFollowsThePointerAcrossItsRectangle) {
    RectTransform& rt = CreateUiObject("Slider", canvasObject);
    rt.sizeDelta = {800, 100};  // 400 px wide, from x = 70 to 470
    rt.gameObject().AddComponent<Image>();
    Slider& slider = rt.gameObject().AddComponent<Slider>();
    slider.minValue = 0;
    slider.maxValue = 10;
    slider.wholeNumbers = true;
    std::vector<float> seen;
    slider.onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    host->Step();
    Press({70 + 100, 480});
    EXPECT_FLOAT_EQ(slider.value(), 3);  // a quarter of the way is 2.5, rounded to a whole number
    MoveHeld({70 + 400, 480});
    MoveHeld({600, 480});  // past the end: clamped
    Release({600, 480});
    EXPECT_FLOAT_EQ(slider.value(), 10);
    // Only changes of value are reported. Moving past the end and releasing there leave the value
    // at 10, so neither adds an entry.
    EXPECT_EQ(seen, (std::vector<float>{3, 10}));
}

TEST_F(UiInputTest, InputFieldTypesWhileFocusedAndReportsTheEdit) {
    RectTransform& rt = CreateUiObject("Field", canvasObject);
    rt.sizeDelta = {600, 120};
    rt.gameObject().AddComponent<Image>();
    RectTransform& label = CreateUiObject("Text", &rt.gameObject());
    label.StretchToParent();
    Text& text = label.gameObject().AddComponent<Text>();
    InputField& field = rt.gameObject().AddComponent<InputField>();
    field.textComponent = Ref<Text>(text);
    field.characterLimit = 5;
    std::vector<std::string> ended;
    field.onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
    host->Step();

    // The first batch arrives before the field has been clicked and must be dropped, not kept for
    // later.
    InputFrame typing;
    typing.text = "Zoë";
    host->QueueInput(typing);
    host->Step();
    EXPECT_EQ(field.text(), "");  // not focused yet

    Click({270, 480});
    EXPECT_TRUE(field.isFocused());
    EXPECT_TRUE(InputField::AnyFocused());
    // The limit of 5 admits "Zoëy!", refuses the x, and the backspace then removes the exclamation
    // mark. In UTF-8 the ë takes two bytes, so a limit counted in bytes would be full at "Zoëy"
    // and end as "Zoë".
    typing.text = "Zoëy!x\b";
    host->QueueInput(typing);
    host->Step();
    EXPECT_EQ(field.text(), "Zoëy");  // five code points, then one erased
    Click({20, 20});                  // a press elsewhere ends the edit
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"Zoëy"}));
}

TEST_F(UiInputTest, ScrollRectGlidesAfterReleaseAndSlowsDown) {
    // Content of 6000 units in a view of 1200 leaves 4800 to scroll, so the glide after a drag of
    // 400 has room to die out before the bottom edge.
    ScrollRect& scroll = MakeVerticalScroll(6000);
    RectTransform& content = *scroll.content;
    host->Step();

    // Drag upwards by 10 px a frame: content moves up (positive y) in canvas units.
    Press({270, 700});
    for (int i = 1; i <= 20; ++i) MoveHeld({270, 700.0f - 10.0f * static_cast<float>(i)});
    EXPECT_NEAR(content.anchoredPosition().y, 400, 1);  // 200 px on a half-scale canvas
    Release({270, 500});
    const float atRelease = content.anchoredPosition().y;
    const float speed = scroll.velocity().y;
    EXPECT_GT(speed, 500);

    host->Step(10);
    const float later = content.anchoredPosition().y;
    // The content must go on moving in the direction of the drag while its speed falls.
    EXPECT_GT(later, atRelease + 50);
    EXPECT_LT(scroll.velocity().y, speed);
    host->RunFor(5);
    // The speed must reach exactly zero rather than a tiny remainder, or the content would still
    // creep during the 30 steps that follow.
    EXPECT_EQ(scroll.velocity().y, 0);
    const float rest = content.anchoredPosition().y;
    host->Step(30);
    EXPECT_EQ(content.anchoredPosition().y, rest);
    EXPECT_GT(scroll.verticalNormalizedPosition(), 0);
    EXPECT_LT(scroll.verticalNormalizedPosition(), 1);
}

TEST_F(UiInputTest, ElasticScrollSpringsBackInsideItsBounds) {
    ScrollRect& scroll = MakeVerticalScroll(3000);
    RectTransform& content = *scroll.content;
    host->Step();
    // Pull down past the top: the content follows with resistance, then springs back to 0.
    Press({270, 400});
    for (int i = 1; i <= 10; ++i) MoveHeld({270, 400.0f + 20.0f * static_cast<float>(i)});
    // The pointer moved 10 x 20 = 200 pixels, which is 400 units. Following freely would give
    // -400, so a value strictly between -400 and 0 shows the resistance.
    const float pulled = content.anchoredPosition().y;
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -400);
    Release({270, 600});
    host->RunFor(2);
    EXPECT_NEAR(content.anchoredPosition().y, 0, 1);
    // A normalized position of 1 is the top of the content.
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1, 0.01);
}

}  // namespace
