/*
 * Checks tweens and sequences by stepping a headless host to a known frame and comparing the
 * animated value with one worked out by hand. The cases cover easing and loops, delays,
 * cancelling, destroyed targets, sequences at uneven frame lengths, the table form, and tweens
 * made or cancelled while the tween system is running. Completion callbacks count their calls or
 * record the frame number, which pins an end to an exact frame. Where a case needs a clock
 * starting at zero, it builds a host of its own beside the fixture's.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tween.h"
#include "platform/headless/HeadlessHost.h"

namespace {

using namespace Lumora::Engine;
using Lumora::Platform::HeadlessHost;

// Frames run at 60 Hz; a tween made before the first frame is half way on frame 30 of a 1 s run.
class TweenTest : public ::testing::Test {
protected:
    float X() const { return object.transform().position().x; }

    // Must stay above object: members are initialised in the order of declaration, and
    // CreateGameObject needs the engine that the host brings up.
    HeadlessHost host;
    GameObject& object = CreateGameObject("Moving");
};

TEST_F(TweenTest, FollowsItsEasingAndLoopType) {
    // Frames are counted from the start of the case and must not decrease, because the loop steps
    // by the difference from the previous one.
    struct Checkpoint {
        int frame;
        float x;
    };
    struct Case {
        std::string name;
        std::function<void(GameObject&)> start;
        std::vector<Checkpoint> checkpoints;
    };
    const float outExpoHalf = 10 * Easing::Evaluate(Ease::OutExpo, 0.5f);
    const std::vector<Case> cases = {
        {"linear by default",
         [](GameObject& o) {
             Tweens::MoveTo(o, {10, 0}, 1);
         },
         {{0, 0}, {15, 2.5f}, {30, 5}, {60, 10}, {90, 10}}},
        {"named easing",
         [](GameObject& o) {
             Tweens::MoveTo(o, {10, 0}, 1).SetEase("easeInQuad");
         },
         {{30, 2.5f}, {60, 10}}},
        {"table defaults to easeOutExpo over 1 s",
         [](GameObject& o) { Tweens::MoveTo(o, TweenParams{.x = 10}); },
         {{30, outExpoHalf}, {60, 10}}},
        {"loop forever restarts",
         [](GameObject& o) {
             // Without a count it runs for ever: frame 75 is 1.25 s, a quarter into the second
             // run, so x is back at 2.5.
             Tweens::MoveTo(o, {10, 0}, 1).SetLoop(LoopType::Loop);
         },
         {{30, 5}, {75, 2.5f}, {150, 5}}},
        {"loop twice then stops at the end",
         [](GameObject& o) {
             // The count is the total number of runs, not of repeats: two runs of 1 s end on frame
             // 120 and x stays at 10.
             Tweens::MoveTo(o, {10, 0}, 1).SetLoop(LoopType::Loop, 2);
         },
         {{90, 5}, {120, 10}, {150, 10}}},
        {"ping-pong forever runs back",
         [](GameObject& o) {
             // At 1.25 s the way back is a quarter done, so x is 7.5; at 2 s it is 0 and the next
             // leg forward begins.
             Tweens::MoveTo(o, {10, 0}, 1).SetLoop(LoopType::PingPong);
         },
         {{30, 5}, {75, 7.5f}, {120, 0}, {135, 2.5f}}},
        {"ping-pong there and back ends at the start",
         [](GameObject& o) {
             // Each direction counts as one run, so a count of 2 ends where the tween started.
             Tweens::MoveTo(o, {10, 0}, 1).SetLoop(LoopType::PingPong, 2);
         },
         {{60, 10}, {90, 5}, {120, 0}, {150, 0}}},
        {"table ping-pong eases each leg",
         [](GameObject& o) {
             // The way back retraces the forward curve in reverse: half way back, x is 10 * 0.25 =
             // 2.5. Easing afresh from 10 towards 0 would give 7.5 there.
             Tweens::MoveTo(o,
                            TweenParams{.x = 10, .easetype = "easeInQuad", .looptype = LoopType::PingPong});
         },
         {{30, 2.5f}, {90, 2.5f}}},
    };
    for (const Case& c : cases) {
        HeadlessHost run;
        GameObject& o = CreateGameObject("Case");
        c.start(o);
        int frame = 0;
        for (const Checkpoint& point : c.checkpoints) {
            run.Step(static_cast<std::size_t>(point.frame - frame));
            frame = point.frame;
            EXPECT_NEAR(o.transform().position().x, point.x, 1e-3) << c.name << " at frame " << frame;
        }
    }
}

TEST_F(TweenTest, DelayHoldsTheStartAndCompletionComesOnceOnTime) {
    object.transform().SetPosition({4, 0});
    int completions = 0;
    int completedOn = 0;
    Tweens::MoveTo(object, {10, 0}, 0.5f).SetDelay(0.5f).OnComplete([&] {
        ++completions;
        completedOn = static_cast<int>(Time::frameCount());
        // The tween is already off the active list when its callback runs, so a callback can ask
        // about the object without seeing the tween that has just ended.
        EXPECT_FALSE(Tweens::IsTweening(object));
    });
    object.transform().SetPosition({0, 0});  // the start is read when the delay ends
    host.Step(30);
    EXPECT_NEAR(X(), 0, 1e-4);
    // Frame 45 is half way through the move after the delay. A start read when the tween was made
    // would be 4, and x would be 7 here instead of 5.
    host.Step(15);
    EXPECT_NEAR(X(), 5, 1e-4);
    host.Step(45);
    EXPECT_FLOAT_EQ(X(), 10);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(completedOn, 60);
}

TEST_F(TweenTest, EndsOnTheSameFrameAsAWaitOfTheSameLengthStartedWithIt) {
    int tweenDone = 0;
    int waitDone = 0;
    struct Starter : Behaviour {
        std::function<void(Starter&)> onUpdate;
        // Calls the function without checking it; an empty std::function throws, so onUpdate has
        // to be set before the first frame is stepped.
        void Update() override { onUpdate(*this); }
    };
    Starter& starter = object.AddComponent<Starter>();
    starter.onUpdate = [&](Starter& self) {
        // Update runs every frame but both are started once, in the same call. From frame 3, 0.25
        // s is 15 frames, so both must end on frame 18.
        if (Time::frameCount() != 3) return;
        Tweens::MoveTo(object, {1, 0}, 0.25f).OnComplete([&] {
            tweenDone = static_cast<int>(Time::frameCount());
        });
        self.StartRoutine([](int& done) -> Routine {
            co_await Wait(0.25);
            done = static_cast<int>(Time::frameCount());
        }(waitDone));
    };
    host.Step(30);
    EXPECT_EQ(tweenDone, 18);
    EXPECT_EQ(waitDone, 18);
}

TEST_F(TweenTest, IgnoringTheTimeScaleKeepsRunningWhenTimeStops) {
    GameObject& frozen = CreateGameObject("Frozen");
    Tweens::MoveTo(object, {10, 0}, 1).SetIgnoreTimeScale();
    Tweens::MoveTo(frozen, {10, 0}, 1);
    // The scale applies to tweens that already exist, so the order of these lines does not matter.
    // The frozen tween stays active at its start instead of ending.
    Time::SetTimeScale(0);
    host.Step(60);
    EXPECT_FLOAT_EQ(X(), 10);
    EXPECT_FLOAT_EQ(frozen.transform().position().x, 0);
    EXPECT_TRUE(Tweens::IsTweening(frozen));
}

TEST_F(TweenTest, CancelledTweensStopWhereTheyAreAndNeverComplete) {
    GameObject& other = CreateGameObject("Other");
    int completions = 0;
    std::vector<float> values;
    const Tween value =
        Tweens::Value(0, 1, 1, [&](float v) { values.push_back(v); }).OnComplete([&] { ++completions; });
    Tweens::MoveTo(object, {10, 0}, 1).OnComplete([&] { ++completions; });
    Tweens::ScaleTo(object, {2, 2, 2}, 1).OnComplete([&] { ++completions; });
    const Tween kept = Tweens::MoveTo(other, {10, 0}, 1);
    host.Step(30);
    // The handle's id cancels a single tween, here one with no target object; passing the object
    // cancels both its move and its scale.
    Tweens::Cancel(value.id());
    Tweens::Cancel(object);
    EXPECT_FALSE(value.IsActive());
    EXPECT_FALSE(Tweens::IsTweening(object));
    EXPECT_TRUE(Tweens::IsTweening(other));
    host.Step(60);
    // One call per frame for 30 frames: none when the tween is made and none after the cancel.
    EXPECT_EQ(values.size(), 30u);
    EXPECT_NEAR(X(), 5, 1e-4);
    EXPECT_EQ(completions, 0);
    EXPECT_FLOAT_EQ(other.transform().position().x, 10);
    EXPECT_FALSE(kept.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweensSilently) {
    SpriteRenderer& sprite = CreateGameObject("Sprite").AddComponent<SpriteRenderer>();
    GameObject& owner = CreateGameObject("Owner");
    int completions = 0;
    Tweens::MoveTo(object, {10, 0}, 1).OnComplete([&] { ++completions; });
    Tweens::AlphaTo(sprite, 0, 1).OnComplete([&] { ++completions; });
    int updates = 0;
    // Giving the owner as first argument ties the plain value to that object's life; without a
    // target it would have nothing to end it early.
    Tweens::Value(owner, 0.0f, 1.0f, 1, [&](float) { ++updates; }).OnComplete([&] { ++completions; });
    // The interval is over after 6 frames, so the scale step is running when its owner goes.
    // Losing that step ends the whole sequence, and the appended call is never reached.
    Tweens::NewSequence().AppendInterval(0.1f).Append(Tweens::ScaleTo(owner, {2, 2, 2}, 1)).AppendCall([&] {
        ++completions;
    });
    host.Step(10);
    Destroy(object);
    // Destroys only the component; its game object lives on, so the alpha tween has to watch the
    // component itself.
    Destroy(sprite);
    Destroy(owner);
    host.Step(90);
    EXPECT_EQ(completions, 0);
    // Destroy takes effect at the end of a frame, so the value is still updated in frame 11.
    EXPECT_EQ(updates, 11);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, SequenceHandsLeftoverTimeOnAndKeepsTimeAtRaggedFrameRates) {
    // Five 0.1 s moves of one unit each: without drift x = 10 * elapsed at every frame.
    HeadlessHost ragged;
    GameObject& o = CreateGameObject("Ragged");
    Sequence sequence = Tweens::NewSequence();
    // All five moves are made while x is 0, so each must read its start when its turn comes. Were
    // it read here, the second would run from 0 to 2, and x at 0.15 s would be 1 instead of 1.5.
    for (int i = 1; i <= 5; ++i) sequence.Append(Tweens::MoveTo(o, {static_cast<float>(i), 0}, 0.1f));
    int completedOn = 0;
    sequence.OnComplete([&] { completedOn = static_cast<int>(Time::frameCount()); });
    double elapsed = 0;
    for (int frame = 1; frame <= 30; ++frame) {
        const double dt = frame % 2 == 1 ? 1.0 / 30 : 1.0 / 120;
        ragged.engine().Frame(dt);
        elapsed += dt;
        // On frame 5 the elapsed time goes from 0.0833 to 0.1167 s, past the end of the first
        // move. The 0.0167 s left over must go to the second, giving 1.167; dropping it would
        // leave x at 1 and delay every later step.
        EXPECT_NEAR(o.transform().position().x, std::min(10 * elapsed, 5.0), 1e-4) << "frame " << frame;
    }
    EXPECT_EQ(completedOn, 24);  // twelve pairs of frames make 0.5 s
}

TEST_F(TweenTest, SequenceRunsTweensIntervalsAndCallsInOrder) {
    std::vector<std::string> log;
    const auto note = [&](const std::string& what) {
        log.push_back(what + "@" + std::to_string(Time::frameCount()));
    };
    Tweens::NewSequence()
        .AppendInterval(0.5f)
        .Append(Tweens::MoveTo(object, {10, 0}, 0.5f).OnComplete([&] { note("moved"); }))
        .AppendCall([&] { note("call"); })
        .Append(Tweens::ScaleTo(object, {2, 2, 2}, 0.25f).SetDelay(0.25f))
        .OnComplete([&] { note("done"); });
    host.Step(30);
    EXPECT_NEAR(X(), 0, 1e-4);
    host.Step(15);
    EXPECT_NEAR(X(), 5, 1e-4);
    host.Step(60);
    // The interval ends on frame 30 and the move on frame 60. A call takes no time, so it runs in
    // that same frame, after the move's own callback. The scale's 0.25 s delay and 0.25 s run then
    // end on frame 90.
    EXPECT_EQ(log, (std::vector<std::string>{"moved@60", "call@60", "done@90"}));
    EXPECT_FLOAT_EQ(object.transform().localScale().x, 2);
}

TEST_F(TweenTest, TableFormMovesOnlyTheNamedAxesInTheChosenSpace) {
    GameObject& parent = CreateGameObject("Parent");
    parent.transform().SetPosition({100, 0});
    GameObject& child = CreateGameObject("Child", &parent);
    child.transform().SetLocalPosition({0, 3, 7});
    // Two tweens run on one transform together. Each may write only the axes it names, or the
    // second would undo the first; z, named by neither, stays at 7.
    Tweens::MoveTo(child, TweenParams{.x = 10, .time = 0.5f, .easetype = Ease::Linear, .islocal = true});
    Tweens::MoveTo(child, TweenParams{.y = 0, .time = 1, .easetype = "linear", .islocal = true});
    host.Step(30);
    const Vec3 local = child.transform().localPosition();
    EXPECT_NEAR(local.x, 10, 1e-4);
    EXPECT_NEAR(local.y, 1.5f, 1e-4);
    EXPECT_FLOAT_EQ(local.z, 7);
    // The tweens work in local space, so the parent's 100 is added to the local 10.
    EXPECT_FLOAT_EQ(child.transform().position().x, 110);
    bool done = false;
    // Speed sets the length: 10 units at 20 per second take 0.5 s, and with the delay the tween
    // ends 60 frames from here. With the default of 1 s it would take 90.
    Tweens::MoveTo(object,
                   TweenParams{.x = 10, .delay = 0.5f, .oncomplete = [&] { done = true; }, .speed = 20});
    host.Step(59);
    EXPECT_FALSE(done);
    host.Step(1);
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, FromTweensJumpToTheStartAndReturnToTheSetValue) {
    // These values must be set before the From calls, which take them as the goal to return to.
    object.transform().SetLocalScale({2, 2, 1});
    object.transform().SetPosition({3, 5});
    Tweens::ScaleFrom(object, {0, 0, 0}, 0.5f).SetDelay(0.5f);
    Tweens::MoveFrom(object, TweenParams{.y = 0, .time = 0.5f, .easetype = Ease::Linear});
    // No frame has run: the jump happens in the call itself, even for the scale tween with its
    // delay. Only y was named for the move, so x keeps its 3.
    EXPECT_EQ(object.transform().localScale(), Vec3(0, 0, 0));
    EXPECT_EQ(object.transform().position(), Vec3(3, 0));
    host.Step(15);
    EXPECT_NEAR(object.transform().position().y, 2.5f, 1e-4);
    host.Step(45);
    EXPECT_EQ(object.transform().localScale(), Vec3(2, 2, 1));
    EXPECT_EQ(object.transform().position(), Vec3(3, 5));
}

// A widget the engine does not know, tinted through its own colour field.
struct Badge : Component {
    Color color = Color::White();
};

TEST_F(TweenTest, TintsRotationsAndPlainValues) {
    SpriteRenderer& sprite = object.AddComponent<SpriteRenderer>();
    sprite.color = {1, 0, 0, 1};
    Badge& badge = object.AddComponent<Badge>();
    Color panel = Color::Black();
    Tweens::AlphaTo(sprite, 0, 1);
    Tweens::ColorTo(badge, Color{0, 0, 1, 0}, 1);
    // For a colour held outside any component, a getter and setter stand in for the field, while
    // the badge serves as the target object. Only alpha changes, from 1 towards 0.5, so it is 0.75
    // half way.
    Tweens::AlphaTo(badge, ColorProperty{[&] { return panel; }, [&](const Color& c) { panel = c; }}, 0.5f, 1);
    Tweens::RotateTo(object, 90, 1);
    Vec3 vector;
    Tweens::Value(Vec3{0, 0, 0}, Vec3{2, 4, 6}, 1, [&](Vec3 v) { vector = v; });
    host.Step(30);
    EXPECT_EQ(sprite.color, (Color{1, 0, 0, 0.5f}));
    // White to {0, 0, 1, 0} is half done: red, green and alpha are at 0.5, and blue has the same
    // value at both ends.
    EXPECT_EQ(badge.color, (Color{0.5f, 0.5f, 1, 0.5f}));
    EXPECT_EQ(panel, (Color{0, 0, 0, 0.75f}));
    EXPECT_NEAR(object.transform().rotation(), 45, 1e-3);
    EXPECT_NEAR(vector.y, 2, 1e-4);
}

TEST_F(TweenTest, InstallsItselfWhenFirstUsedInsideAnotherSystem) {
    int runs = 0;
    host.engine().AddSystem(FramePhase::BeforeUpdate, [&runs, this](double, double) {
        // This must be the first use of Tweens in the test, so that the tween system is added
        // while the engine is going through its systems. Made in frame 1, the 0.5 s move ends on
        // frame 31.
        if (runs == 0) Tweens::MoveTo(object, {10, 0}, 0.5f);
        ++runs;  // reads this system's own state after the tween system joined the list
    });
    host.Step(31);
    // The system must run exactly once per frame, including the frame in which the list grew.
    EXPECT_EQ(runs, 31);
    EXPECT_FLOAT_EQ(X(), 10);
}

TEST_F(TweenTest, CompletionCanChainTheNextTweenAndCancelInsideTheTick) {
    int completions = 0;
    Tween second;
    Tweens::MoveTo(object, {10, 0}, 0.5f).OnComplete([&] {
        ++completions;
        // Made from inside a completion on frame 30, the way back has to survive the tick that is
        // still going on. It then runs its full 0.5 s and ends on frame 60.
        second = Tweens::MoveTo(object, {0, 0}, 0.5f).OnComplete([&] { ++completions; });
    });
    GameObject& other = CreateGameObject("Other");
    // Cancels every tween of the object from within one of its own callbacks, including the scale
    // tween, which is still under way at that point.
    Tweens::MoveTo(other, {10, 0}, 0.5f).OnComplete([&] { Tweens::Cancel(other); });
    Tweens::ScaleTo(other, {5, 5, 5}, 1);
    host.Step(90);
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(second.IsActive());
    EXPECT_FLOAT_EQ(X(), 0);
    EXPECT_FALSE(Tweens::IsTweening(other));
    // The scale would have reached 5 on frame 60; being cut off on frame 30 leaves it part of the
    // way there.
    EXPECT_LT(other.transform().localScale().x, 5);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

}  // namespace
