/*
 * Checks that skipping quiet frames changes how much work is done but not when things happen. The
 * same mix of waits, a tween and a delayed call is played with and without skipping, and the frame
 * and time of each step are compared. A second case shows that the frame count still advances in
 * full.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tween.h"
#include "platform/headless/HeadlessHost.h"

namespace {

using namespace Lumora::Engine;

struct Marks {
    std::vector<std::uint64_t> frames;
    std::vector<double> times;
    void Mark() {
        frames.push_back(Time::frameCount());
        times.push_back(Time::time());
    }
};

class Waiter : public Behaviour {
public:
    Marks* marks = nullptr;
    void Start() override { StartRoutine(Run()); }

private:
    Routine Run() {
        co_await Wait(0.5);
        marks->Mark();
        // The tween outlasts the 0.25 s wait issued right after it, so its mark comes third. The
        // waits end on frames 31 and 46, and the delayed call on frame 106, well inside the 3 s
        // run.
        Tweens::MoveTo(gameObject(), Vec3{3, 0, 0}, 0.3f).OnComplete([this] { marks->Mark(); });
        co_await Wait(0.25);
        marks->Mark();
        Invoke(
            "late", [this] { marks->Mark(); }, 1.0);
    }
};

Marks Play(bool skip) {
    Lumora::Platform::HeadlessHost host;
    host.SetSkipQuietFrames(skip);
    Marks marks;
    GameObject& object = CreateGameObject("Waiter");
    object.AddComponent<Waiter>().marks = &marks;
    host.RunFor(3.0);
    EXPECT_FLOAT_EQ(object.transform().position().x, 3.0f);
    return marks;
}

TEST(QuietFrames, SkippingEndsEveryWaitTweenAndCallOnTheSameFrame) {
    const Marks full = Play(false);
    const Marks skipped = Play(true);
    ASSERT_EQ(full.frames.size(), 4u);
    EXPECT_EQ(skipped.frames, full.frames);
    // Frame numbers must match exactly, while times get a little slack for floating-point sums.
    for (std::size_t i = 0; i < full.times.size(); ++i) EXPECT_NEAR(skipped.times[i], full.times[i], 1e-9);
}

TEST(QuietFrames, AnIdleEngineRunsSecondsInFewFrames) {
    Lumora::Platform::HeadlessHost host;
    host.SetSkipQuietFrames(true);
    int updates = 0;
    struct Counter : Behaviour {
        int* count = nullptr;
        void Update() override { ++*count; }
    };
    CreateGameObject("Counter").AddComponent<Counter>().count = &updates;
    host.RunFor(10.0);
    // Ten seconds at 60 Hz count as 600 frames, though Update runs at most twice. Having an Update
    // method does not keep a frame from being skipped.
    EXPECT_EQ(Time::frameCount(), 600u);
    EXPECT_LE(updates, 2);
}

}  // namespace
