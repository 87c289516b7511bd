/*
 * Covers animator states, particle emission and canvas scaling, with a headless host stepping the
 * frames. Animator tests trigger a state, run some time and compare the object's scale and colour
 * with its resting pose. Particle tests choose simple lifetimes and rates so that the expected
 * counts can be worked out by hand. Canvas tests set a screen size and compare the scale factor or
 * the resulting pixel rectangles. All three suites use one fixture under different names.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/ui/Canvas.h"
#include "tests/frontend/FrontendFixture.h"

namespace {

using namespace Lumora::Engine;
using AnimatorTest = Lumora::Testing::FrontendTest;
using ParticleTest = Lumora::Testing::FrontendTest;
using CanvasScalingTest = Lumora::Testing::FrontendTest;

TEST_F(AnimatorTest, ShortStatesReturnToTheRestingPoseAndReportTheirEnd) {
    GameObject& piece = CreateGameObject("Piece");
    // A resting scale other than one shows that states return to the object's own pose and not to
    // a unit scale.
    piece.transform().SetLocalScale({2, 2, 1});
    piece.AddComponent<SpriteRenderer>();
    Animator& animator = piece.AddComponent<Animator>();
    std::vector<std::string> finished;
    animator.onStateFinished.AddListener([&](const std::string& s) { finished.push_back(s); });
    host->Step();

    for (const char* state : {"Pressed", "Falling", "GoalAchieved", "Pop", "Open"}) {
        // The state changes at once, while the pose follows as frames are run. Three frames are
        // enough to see it move, and the further second outlasts each of these states.
        animator.SetTrigger(state);
        EXPECT_EQ(animator.currentState(), state);
        host->Step(3);
        EXPECT_NE(piece.transform().localScale(), (Vec3{2, 2, 1})) << state << " should move";
        host->RunFor(1);
        EXPECT_EQ(animator.currentState(), "Idle") << state;
        EXPECT_EQ(piece.transform().localScale(), (Vec3{2, 2, 1})) << state;
    }
    // Each state reports its end once and in order; falling back to Idle is not reported.
    EXPECT_EQ(finished, (std::vector<std::string>{"Pressed", "Falling", "GoalAchieved", "Pop", "Open"}));
}

TEST_F(AnimatorTest, CloseAndKillHoldTheirEndUntilResetOrDisabled) {
    GameObject& popup = CreateGameObject("Popup");
    SpriteRenderer& sprite = popup.AddComponent<SpriteRenderer>();
    Animator& animator = popup.AddComponent<Animator>();
    host->Step();
    std::vector<std::string> finished;
    animator.onStateFinished.AddListener([&](const std::string& s) { finished.push_back(s); });

    // Close differs from the short states: it reports its end and stops playing, yet stays the
    // current state with the object shrunk and transparent.
    animator.Play("Close");
    host->RunFor(0.5);
    EXPECT_EQ(finished, std::vector<std::string>{"Close"});
    EXPECT_EQ(animator.currentState(), "Close");
    EXPECT_FALSE(animator.isPlaying());
    EXPECT_LT(sprite.color.a, 0.01f);
    EXPECT_LT(popup.transform().localScale().x, 0.01f);
    // Reset takes effect within the call, with no frame run before the pose is compared.
    animator.SetTrigger("Reset");
    EXPECT_EQ(popup.transform().localScale(), Vec3::One());
    EXPECT_EQ(sprite.color.a, 1);

    animator.SetTrigger("Kill");
    host->RunFor(0.5);
    // Disabling undoes the held end pose just as Reset does, so a pooled object comes out again at
    // its normal size and in Idle.
    popup.SetActive(false);  // back to its pool
    EXPECT_EQ(popup.transform().localScale(), Vec3::One());
    EXPECT_EQ(animator.currentState(), "Idle");
}

TEST_F(AnimatorTest, SuggestedMatchLoopsUntilReset) {
    GameObject& piece = CreateGameObject("Piece");
    Animator& animator = piece.AddComponent<Animator>();
    host->Step();
    animator.SetTrigger("SuggestedMatch");
    // Long enough for a state that ends by itself to have finished, so one that is still playing
    // must be looping.
    host->RunFor(3);
    EXPECT_EQ(animator.currentState(), "SuggestedMatch");
    EXPECT_TRUE(animator.isPlaying());
    animator.SetTrigger("Reset");
    EXPECT_EQ(piece.transform().localScale(), Vec3::One());
    EXPECT_FALSE(animator.isPlaying());
}

// Many animators read one shared table of states: its states play, an animator's own state of the
// same name wins, and the built-in states stay behind both.
TEST_F(AnimatorTest, SharedStatesPlayBelowTheAnimatorsOwnAndAboveTheBuiltInOnes) {
    // The pose ignores its argument, so whichever moment is sampled, the scale names the table the
    // state came from. The factor is copied into the function because that outlives this call.
    const auto scaledBy = [](float s) {
        return AnimationClip{0.5f, false, true, [s](float) { return AnimationPose{{s, s}, 0, 1}; }};
    };
    // The animator is handed a pointer to this table, and the objects are still there when the
    // test body returns. Being static keeps the table alive longer than they are.
    static const Animator::StateTable shared = {
        {"Wobble", scaledBy(3)}, {"Pop", scaledBy(4)}, {"Falling", scaledBy(6)}};
    GameObject& piece = CreateGameObject("Piece");
    Animator& animator = piece.AddComponent<Animator>();
    animator.UseSharedStates(&shared);
    // Pop now exists twice, as 4 in the shared table and as 5 on the animator, and 5 has to win.
    // Falling is also a built-in state, so a scale of 6 shows the shared table coming before it.
    animator.AddState("Pop", scaledBy(5));
    host->Step();
    const struct {
        const char* state;
        float scale;
    } cases[] = {{"Wobble", 3}, {"Pop", 5}, {"Falling", 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        EXPECT_TRUE(animator.HasState(c.state));
        animator.SetTrigger(c.state);
        host->Step(2);
        EXPECT_EQ(piece.transform().localScale(), (Vec3{c.scale, c.scale, 1}));
        animator.SetTrigger("Reset");
    }
    EXPECT_TRUE(animator.HasState("GoalAchieved")) << "the built-in states are still there";
    EXPECT_FALSE(animator.HasState("Twirl"));
}

TEST_F(ParticleTest, BurstsLiveTheirLifetimeAndFall) {
    GameObject& emitter = CreateGameObject("Fx");
    emitter.transform().SetPosition({1, 2, 0});
    ParticleSystem& fx = emitter.AddComponent<ParticleSystem>();
    // Twelve particles at the start and five more at 0.2 s, so 17 are alive at 0.25 s. With a life
    // of 0.5 s the last ones die at about 0.7 s, before the final checks.
    fx.bursts = {{0, 12}, {0.2f, 5}};
    fx.startLifetimeMin = fx.startLifetimeMax = 0.5f;
    // Without a starting speed, gravity alone moves the particles: x stays at 1 and y drops below
    // 2.
    fx.startSpeedMin = fx.startSpeedMax = 0;
    fx.gravity = 10;
    fx.duration = 0.3f;
    host->Step();
    EXPECT_EQ(fx.particleCount(), 12u);
    EXPECT_NEAR(fx.particles()[0].position.x, 1, 1e-4);
    host->RunFor(0.25);
    EXPECT_EQ(fx.particleCount(), 17u);
    EXPECT_LT(fx.particles()[0].position.y, 2);
    host->RunFor(0.5);
    EXPECT_FALSE(fx.isEmitting());
    EXPECT_EQ(fx.particleCount(), 0u);
    EXPECT_FALSE(fx.isPlaying());
}

TEST_F(ParticleTest, RateEmitsOverTimeAndStopClears) {
    GameObject& emitter = CreateGameObject("Fx");
    ParticleSystem& fx = emitter.AddComponent<ParticleSystem>();
    fx.loop = true;
    fx.emissionRate = 30;
    fx.startLifetimeMin = fx.startLifetimeMax = 10;
    fx.endColor = {1, 0, 0, 0};
    fx.endSizeMultiplier = 0;
    // One second at 30 a second gives 30 particles, give or take one for rounding to frames. None
    // has died yet, as each lives 10 s.
    host->RunFor(1);
    EXPECT_NEAR(static_cast<double>(fx.particleCount()), 30, 1);
    // Refers into the system's own list, so it is read before more frames or a Stop can change
    // that list. This particle has lived about 1 s of 10, so its alpha and size have gone a tenth
    // of the way to zero, to 0.9.
    const Particle& oldest = fx.particles().front();
    EXPECT_NEAR(fx.ColorOf(oldest).a, 0.9f, 0.02f);
    EXPECT_NEAR(fx.SizeOf(oldest) / oldest.size, 0.9f, 0.02f);
    fx.Stop();
    host->Step();
    EXPECT_GT(fx.particleCount(), 0u);  // live ones finish their lives
    // With true the live particles are removed within the call, without waiting for a frame.
    fx.Stop(true);
    EXPECT_EQ(fx.particleCount(), 0u);
}

TEST_F(CanvasScalingTest, MatchBlendsWidthAndHeightScales) {
    struct Case {
        int width, height;
        float match;
        float scale;
    };
    // The reference is 1080 x 1920. A screen of 1080 x 1440 gives 1 by width and 0.75 by height;
    // blending halfway in log space gives the square root of 0.75, about 0.866, where a plain
    // average would give 0.875.
    const Case cases[] = {
        {540, 960, 0, 0.5f},
        {540, 960, 1, 0.5f},  // same aspect: one scale
        {1080, 1440, 0, 1.0f},
        {1080, 1440, 1, 0.75f},
        {1080, 1440, 0.5f, std::sqrt(0.75f)},  // halfway in log space
    };
    for (const Case& c : cases) {
        Screen::SetSize(c.width, c.height);
        GameObject& object = CreateGameObject("Canvas");
        Canvas& canvas = object.AddComponent<Canvas>();
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-4)
            << c.width << "x" << c.height << " match " << c.match;
        // The canvas size is in units, so times the factor it must give back the pixels: with
        // match 1 on 1080 x 1440 the canvas is 1440 units wide, and 1440 x 0.75 is 1080.
        EXPECT_NEAR(canvas.size().x * canvas.scaleFactor(), static_cast<float>(c.width), 1e-2);
    }
}

TEST_F(CanvasScalingTest, AnchorsStretchAndPivotPlacesTheRectangle) {
    GameObject& object = CreateGameObject("Canvas");
    object.AddComponent<Canvas>();  // 1080 x 1920 units on 540 x 960 px
    RectTransform& bar = CreateUiObject("TopBar", &object);
    bar.anchorMin = {0, 1};
    bar.anchorMax = {1, 1};
    bar.pivot = {0.5f, 1};
    bar.sizeDelta = {-40, 200};  // 20 units in from each side
    bar.SetAnchoredPosition({0, -10});
    // One unit is half a pixel here. The width is 1080 - 40 = 1040 units or 520 px, starting 20
    // units or 10 px in. The offset of -10 moves the bar 10 units down, which is y = 5 px because
    // screen rectangles count from the top.
    const Rect r = bar.ScreenRect();
    EXPECT_NEAR(r.x, 10, 1e-3);
    EXPECT_NEAR(r.y, 5, 1e-3);
    EXPECT_NEAR(r.width, 520, 1e-3);
    EXPECT_NEAR(r.height, 100, 1e-3);

    RectTransform& icon = CreateUiObject("Icon", &bar.gameObject());
    icon.anchorMin = icon.anchorMax = {1, 0};
    icon.pivot = {1, 0};
    icon.sizeDelta = {100, 100};
    icon.gameObject().transform().SetLocalScale({2, 2, 1});  // grows about its bottom-right pivot
    // The bar's bottom-right corner is at 10 + 520 = 530 and 5 + 100 = 105 px. Anchor and pivot
    // both sit there, so scaling leaves that corner in place, while 100 units doubled make 200
    // units or 100 px.
    const Rect i = icon.ScreenRect();
    EXPECT_NEAR(i.x + i.width, 530, 1e-3);
    EXPECT_NEAR(i.y + i.height, 105, 1e-3);
    EXPECT_NEAR(i.width, 100, 1e-3);
}

}  // namespace
