/*
 * Checks how routines are tied to the behaviour that started them: they end before their owner is
 * torn down, and the scheduler counts them per owner. A guard object living in the coroutine frame
 * records, from its destructor, what state the owner was in at that moment. The record is static,
 * so it must be reset before each run that reads it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Routine.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/headless/HeadlessHost.h"

namespace {

using namespace Lumora::Engine;
using Lumora::Platform::HeadlessHost;

// Keeps count of its routines' guards, as a board counts the settles under way.
class Owner : public Behaviour {
public:
    // This body runs before the base class destructor. Routines ended as late as that would no
    // longer find the flag true.
    ~Owner() override { whole = false; }
    int guards = 0;
    bool whole = true;
};

// Reaches its owner when the routine's frame goes, however the routine ends.
struct Guard {
    explicit Guard(Owner& owner) : owner(&owner) { ++owner.guards; }
    ~Guard() {
        // A null owner leaves seenWhole empty, so the result tells three cases apart: owner whole,
        // owner being destroyed, and owner gone or guard never destroyed. Only the first passes.
        Owner* o = owner.get();
        if (!o) return;
        seenWhole = o->whole;
        --o->guards;
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

    Ref<Owner> owner;
    static inline std::optional<bool> seenWhole;
};

Routine GuardedWait(Owner& owner) {
    const Guard guard(owner);
    // Ten seconds is far longer than the tests step, so only teardown can end this routine.
    co_await Wait(10);
}

TEST(RoutineTeardown, ARoutineOfADestroyedBehaviourEndsWhileItsOwnerIsStillWhole) {
    // Its object destroyed, or the behaviour alone.
    const std::function<void(GameObject&, Owner&)> ends[] = {
        [](GameObject& object, Owner&) { Destroy(object); },
        [](GameObject&, Owner& owner) { Destroy(owner); },
    };
    for (const auto& end : ends) {
        Guard::seenWhole.reset();
        HeadlessHost host;
        GameObject& object = CreateGameObject("Owner");
        Owner& owner = object.AddComponent<Owner>();
        owner.StartRoutine(GuardedWait(owner));
        // No frame has run yet: the routine's body reaches its first co_await by the time
        // StartRoutine returns.
        ASSERT_EQ(owner.guards, 1);
        end(object, owner);
        host.Step();
        EXPECT_EQ(Guard::seenWhole, true);
    }
}

TEST(RoutineTeardown, TheEngineEndsRunningRoutinesBeforeItsObjectsGo) {
    Guard::seenWhole.reset();
    {
        // The inner scope destroys the host, and the engine with it, while the routine is still
        // waiting. The result is read after that.
        HeadlessHost host;
        Owner& owner = CreateGameObject("Owner").AddComponent<Owner>();
        owner.StartRoutine(GuardedWait(owner));
        host.Step();
    }
    EXPECT_EQ(Guard::seenWhole, true);
}

TEST(RoutineOwner, CountsTheRoutinesEachOwnerHasUnderWay) {
    HeadlessHost host;
    Owner& first = CreateGameObject("First").AddComponent<Owner>();
    Owner& second = CreateGameObject("Second").AddComponent<Owner>();
    const auto waitFor = [](double seconds) -> Routine { co_await Wait(seconds); };
    first.StartRoutine(waitFor(0.5));
    first.StartRoutine(waitFor(1.5));
    second.StartRoutine(waitFor(1.0));
    RoutineScheduler& routines = Engine::Get().routines();
    EXPECT_EQ(routines.RunningCountOwnedBy(first.handleId()), 2u);
    EXPECT_EQ(routines.RunningCountOwnedBy(second.handleId()), 1u);
    // One second is 60 frames, so the 0.5 s and 1.0 s waits are over and the 1.5 s one is not. A
    // wait due on the last frame already counts as ended.
    host.RunFor(1.0);
    EXPECT_EQ(routines.RunningCountOwnedBy(first.handleId()), 1u);
    EXPECT_EQ(routines.RunningCountOwnedBy(second.handleId()), 0u);
}

}  // namespace
