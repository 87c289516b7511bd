/*
 * Checks when routines resume and when they end, down to the exact frame. Routines and probe
 * callbacks note a label with the current frame number in a shared list, which is compared with
 * the expected sequence after stepping the host at 60 Hz or with chosen frame lengths. A second
 * shared counter tracks live coroutine frames, so that stopping a routine can be seen to free its
 * locals at once. The fixture clears both before each test, and tests that loop over cases clear
 * the list again themselves.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"
#include "platform/headless/HeadlessHost.h"

namespace {

using namespace Lumora::Engine;
using Lumora::Platform::HeadlessHost;

std::vector<std::string> events;

void Note(const std::string& what) {
    events.push_back(what + "@" + std::to_string(Time::frameCount()));
}

// A behaviour whose frame calls are set by the test.
class Probe : public Behaviour {
public:
    // An empty function means the call does nothing, so a test sets just the ones it needs. Each
    // receives the probe, so it can start routines on it without capturing it.
    std::function<void(Probe&)> onStart, onUpdate, onLate;
    void Start() override {
        if (onStart) onStart(*this);
    }
    void Update() override {
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override {
        if (onLate) onLate(*this);
    }
};

// Counts coroutine frames still alive: a stopped routine must free its locals.
struct Alive {
    static inline int count = 0;
    Alive() { ++count; }
    ~Alive() { --count; }
    Alive(const Alive&) = delete;
    Alive& operator=(const Alive&) = delete;
};

Routine WaitThenNote(double seconds, std::string label) {
    // Held as a local so that it lives in the coroutine frame: the count falls when the wait ends
    // or the routine is stopped.
    Alive alive;
    co_await Wait(seconds);
    Note(label);
}

Routine RealtimeThenNote(double seconds, std::string label) {
    co_await WaitRealtime(seconds);
    Note(label);
}

Routine NextFrameThenWait(double seconds, std::string label) {
    co_await NextFrame();
    co_await Wait(seconds);
    Note(label);
}

Routine EndOfFrameThenWait(double seconds, std::string label) {
    co_await EndOfFrame();
    co_await Wait(seconds);
    Note(label);
}

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        events.clear();
        Alive::count = 0;
    }

    Probe& MakeProbe(const std::string& name = "Probe") {
        return CreateGameObject(name).AddComponent<Probe>();
    }

    HeadlessHost host;
};

TEST_F(RoutineTest, WaitCountsFromTheFrameAfterItIsIssued) {
    // Wherever a wait of 0.5 s starts during frame N, it resumes on frame N + 30 at 60 Hz.
    Probe& probe = MakeProbe();
    probe.StartRoutine(WaitThenNote(0.5, "beforeFrames"));
    probe.StartRoutine(NextFrameThenWait(0.5, "inRoutinePhase"));
    probe.StartRoutine(EndOfFrameThenWait(0.5, "atEndOfFrame"));
    probe.onStart = [](Probe& p) { p.StartRoutine(WaitThenNote(0.5, "inStart")); };
    probe.onUpdate = [](Probe& p) {
        if (Time::frameCount() == 1) p.StartRoutine(WaitThenNote(0.5, "inUpdate"));
    };
    host.Step(40);
    // Only the wait issued before the first frame ends on frame 30; the others are issued during
    // frame 1. Those that end together resume in the order their routines were started, not the
    // order their waits were issued, so inRoutinePhase comes before inStart.
    EXPECT_EQ(events, (std::vector<std::string>{"beforeFrames@30", "inRoutinePhase@31", "atEndOfFrame@31",
                                                "inStart@31", "inUpdate@31"}));
}

TEST_F(RoutineTest, WaitResumesOnTheFirstFrameThatReachesItAtARaggedFrameRate) {
    struct Case {
        double seconds;
        std::uint64_t frame;
    };
    // Frames alternate 1/30 s and 1/120 s: every pair is exactly 1/24 s.
    for (const Case c : {Case{0.5, 24}, Case{0.3, 15}, Case{1.0 / 30, 1}, Case{0.04, 2}}) {
        // Built anew for each case so that frame numbers start over, and before the probe, which
        // MakeProbe creates without naming an engine.
        HeadlessHost ragged;
        events.clear();
        MakeProbe().StartRoutine(WaitThenNote(c.seconds, "resumed"));
        // Stops at the first event; the limit of 60 frames keeps a wait that never ends from
        // hanging the test.
        for (int i = 0; i < 60 && events.empty(); ++i)
            ragged.engine().Frame(i % 2 == 0 ? 1.0 / 30 : 1.0 / 120);
        EXPECT_EQ(events, std::vector<std::string>{"resumed@" + std::to_string(c.frame)}) << c.seconds;
    }
}

TEST_F(RoutineTest, NextFrameAndEndOfFrameKeepTheirPlaceInTheFrame) {
    Probe& probe = MakeProbe();
    probe.onUpdate = [](Probe& p) {
        Note("Update");
        if (Time::frameCount() == 1) {
            // The body runs inside StartRoutine up to its first co_await, so started@1 falls
            // between Update and LateUpdate. NextFrame resumes after the Updates and before the
            // LateUpdates, EndOfFrame after the LateUpdates.
            p.StartRoutine([]() -> Routine {
                Note("started");
                co_await NextFrame();
                Note("NextFrame");
                co_await EndOfFrame();
                Note("EndOfFrame");
                co_await NextFrame();
                Note("NextFrame");
            }());
        }
    };
    probe.onLate = [](Probe&) { Note("Late"); };
    host.Step(3);
    EXPECT_EQ(events,
              (std::vector<std::string>{"Update@1", "started@1", "Late@1", "Update@2", "NextFrame@2",
                                        "Late@2", "EndOfFrame@2", "Update@3", "NextFrame@3", "Late@3"}));
}

TEST_F(RoutineTest, WaitUntilChecksOncePerFrameFromTheNextFrame) {
    int checks = 0;
    bool open = false;
    // The references are parameters and not captures: a lambda's captures live in the closure
    // object, which is a temporary here and gone before the routine resumes, while parameters are
    // kept in the coroutine frame.
    MakeProbe().StartRoutine([](int& checks, bool& open) -> Routine {
        co_await WaitUntil([&] {
            ++checks;
            return open;
        });
        Note("open");
    }(checks, open));
    host.Step(4);
    // One check for each of the four frames and none when the wait was issued. The fifth check
    // succeeds, and frame 6 adds no other.
    EXPECT_EQ(checks, 4);
    open = true;
    host.Step(2);
    EXPECT_EQ(events, std::vector<std::string>{"open@5"});
    EXPECT_EQ(checks, 5);
}

TEST_F(RoutineTest, WaitForResumesInTheFrameTheOtherRoutineEnds) {
    // The waiting routine starts the one it waits for, so it is scheduled ahead of it.
    Probe& probe = MakeProbe();
    probe.StartRoutine([](Probe& p) -> Routine {
        const RoutineHandle inner = p.StartRoutine(WaitThenNote(0.2, "inner"));
        // The outer routine comes first in the schedule, so by the time inner ends on frame 12 its
        // own turn may have passed. It must still go on in that same frame rather than in frame
        // 13.
        co_await WaitFor(inner);
        Note("outer");
        co_await WaitFor(inner);  // already ended: goes straight on
        Note("again");
    }(probe));
    host.Step(15);
    EXPECT_EQ(events, (std::vector<std::string>{"inner@12", "outer@12", "again@12"}));
}

TEST_F(RoutineTest, AwaitedRoutineRunsInlineAndStoppingTheOuterEndsIt) {
    Probe& probe = MakeProbe();
    const auto inner = [](double seconds) -> Routine {
        Alive alive;
        co_await Wait(seconds);
        Note("inner");
    };
    // The inner lambda is taken by value, so the coroutine frame owns its copy for the second
    // call, many frames later.
    const RoutineHandle nested = probe.StartRoutine([](auto inner) -> Routine {
        co_await inner(0.2);
        Note("afterFirst");
        co_await inner(0.5);
        Note("afterSecond");
    }(inner));
    // The first inner routine ends on frame 12 and the second would end on frame 42, so frame 20
    // falls within the second wait. The count of 1 shows that the first one's frame is already
    // freed.
    host.Step(20);
    EXPECT_EQ(events, (std::vector<std::string>{"inner@12", "afterFirst@12"}));
    EXPECT_EQ(Alive::count, 1);
    probe.StopRoutine(nested);
    EXPECT_FALSE(probe.IsRunning(nested));
    // No frame is stepped between the stop and this check: stopping the outer routine destroys the
    // nested frame immediately.
    EXPECT_EQ(Alive::count, 0);
    host.Step(60);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(RoutineTest, StopRoutineEndsOnlyThatRoutine) {
    Probe& probe = MakeProbe();
    const RoutineHandle stopped = probe.StartRoutine(WaitThenNote(0.5, "stopped"));
    const RoutineHandle kept = probe.StartRoutine(WaitThenNote(0.5, "kept"));
    host.Step(10);
    probe.StopRoutine(stopped);
    EXPECT_FALSE(probe.IsRunning(stopped));
    EXPECT_TRUE(probe.IsRunning(kept));
    EXPECT_EQ(Alive::count, 1);
    // This goes to frame 40, past frame 30 where both waits were due, so a stopped routine that
    // still resumed would show up.
    host.Step(30);
    EXPECT_EQ(events, std::vector<std::string>{"kept@30"});
    EXPECT_FALSE(probe.IsRunning(kept));
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsItsRoutinesForGood) {
    Probe& probe = MakeProbe();
    const RoutineHandle handle = probe.StartRoutine(WaitThenNote(0.5, "resumed"));
    host.Step(10);
    probe.gameObject().SetActive(false);
    // Deactivation ends the routine at once rather than pausing it. Twenty frames of the wait were
    // left, so the 60 stepped after reactivation would reveal one that had been kept.
    EXPECT_FALSE(probe.IsRunning(handle));
    EXPECT_EQ(Alive::count, 0);
    probe.gameObject().SetActive(true);
    host.Step(60);
    EXPECT_TRUE(events.empty());
}

TEST_F(RoutineTest, DestroyingTheBehaviourEndsItsRoutinesAndOthersSeeItGone) {
    Probe& doomed = MakeProbe("Doomed");
    Probe& watcher = MakeProbe("Watcher");
    doomed.StartRoutine(WaitThenNote(0.5, "doomed"));
    // The target is passed as a Ref by value, so the check on frame 30 reads null instead of
    // touching an object destroyed at the end of frame 11.
    watcher.StartRoutine([](Ref<Probe> target) -> Routine {
        co_await Wait(0.5);
        Note(target ? "targetAlive" : "targetGone");
    }(doomed));
    host.Step(10);
    Destroy(doomed.gameObject());
    host.Step(30);
    EXPECT_EQ(events, std::vector<std::string>{"targetGone@30"});
    EXPECT_EQ(Alive::count, 0);
}

TEST_F(RoutineTest, InvokeFiresAfterItsDelayAndRepeatsUntilCancelled) {
    Probe& probe = MakeProbe();
    probe.onUpdate = [](Probe& p) {
        // Issued in the Update of frame 1, so 0.25 s falls on frame 16 and 0.5 s on frame 31.
        // Where Once and Repeat meet on frame 31, the one issued first fires first.
        if (Time::frameCount() != 1) return;
        p.Invoke(
            "Once", [] { Note("Once"); }, 0.5);
        p.Invoke(
            "Cancelled", [] { Note("Cancelled"); }, 0.25);
        p.Invoke(
            "Repeat", [] { Note("Repeat"); }, 0.25, 0.25);
    };
    host.Step(2);
    probe.CancelInvoke("Cancelled");
    EXPECT_FALSE(probe.IsInvoking("Cancelled"));
    EXPECT_TRUE(probe.IsInvoking("Repeat"));
    host.Step(44);  // to frame 46
    // Without a name this cancels everything still pending on the probe. The next repeat was due
    // on frame 61, within the 30 frames stepped afterwards.
    probe.CancelInvoke();
    EXPECT_FALSE(probe.IsInvoking("Repeat"));
    host.Step(30);
    EXPECT_EQ(events, (std::vector<std::string>{"Repeat@16", "Once@31", "Repeat@31", "Repeat@46"}));
}

TEST_F(RoutineTest, TimeScaleSlowsWaitsButNotRealtimeWaits) {
    struct Case {
        float scale;
        std::vector<std::string> expected;
    };
    // At half speed each frame adds 1/120 s of scaled time, so 0.5 s takes 60 frames. At scale 0
    // the scaled wait never ends, and only the realtime one is noted.
    const Case cases[] = {
        {1.0f, {"scaled@30", "realtime@30"}},
        {0.5f, {"realtime@30", "scaled@60"}},
        {0.0f, {"realtime@30"}},
    };
    for (const Case& c : cases) {
        HeadlessHost scaled;
        events.clear();
        Time::SetTimeScale(c.scale);
        Probe& probe = MakeProbe();
        probe.StartRoutine(WaitThenNote(0.5, "scaled"));
        probe.StartRoutine(RealtimeThenNote(0.5, "realtime"));
        scaled.Step(90);
        EXPECT_EQ(events, c.expected) << c.scale;
    }
}

}  // namespace
