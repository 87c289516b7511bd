/*
 * Checks the order in which the engine calls a behaviour's lifecycle methods, and that per-frame
 * calls survive changes to the set of live objects. The behaviours append a line to one shared
 * list for each call, and the tests compare that list with the expected sequence after stepping a
 * headless host. The list outlives each test, so it has to be cleared before the calls under test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/headless/HeadlessHost.h"

namespace {

using namespace Lumora::Engine;

std::vector<std::string> calls;

class Recorder : public Behaviour {
public:
    std::string id = "r";
    void Awake() override { calls.push_back(id + ".Awake"); }
    void OnEnable() override { calls.push_back(id + ".OnEnable"); }
    // Start and Update carry the frame number, so a call that slips to a neighbouring frame fails
    // the comparison even when the order is right.
    void Start() override { calls.push_back(id + ".Start@" + std::to_string(Time::frameCount())); }
    void Update() override { calls.push_back(id + ".Update@" + std::to_string(Time::frameCount())); }
    void LateUpdate() override { calls.push_back(id + ".LateUpdate"); }
    void OnDisable() override { calls.push_back(id + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(id + ".OnDestroy"); }
};

TEST(Lifecycle, RunsInOrderWithStartBeforeFirstUpdate) {
    calls.clear();
    Lumora::Platform::HeadlessHost host;
    GameObject& object = CreateGameObject("A");
    object.AddComponent<Recorder>();
    host.Step();
    // Destroy only marks the object: it still gets Update and LateUpdate in frame 2, and OnDisable
    // and OnDestroy follow at the end of that frame.
    Destroy(object);
    host.Step();
    const std::vector<std::string> expected = {"r.Awake",      "r.OnEnable",   "r.Start@1",
                                               "r.Update@1",   "r.LateUpdate", "r.Update@2",
                                               "r.LateUpdate", "r.OnDisable",  "r.OnDestroy"};
    EXPECT_EQ(calls, expected);
}

TEST(Lifecycle, BuilderSetsFieldsBeforeAwake) {
    calls.clear();
    Lumora::Platform::HeadlessHost host;
    host.engine().RegisterTemplate("Thing", [](GameObject* parent) -> GameObject& {
        GameObject& o = CreateGameObject("Thing", parent);
        // The id is set after AddComponent returns, yet Awake must already see it. Awake therefore
        // has to wait for the builder, and it runs before Instantiate returns, since no frame is
        // stepped here.
        o.AddComponent<Recorder>().id = "built";
        return o;
    });
    Instantiate("Thing");
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "built.Awake");
}

TEST(Lifecycle, InactiveObjectWakesWhenActivatedAndRefReadsNullAfterDestroy) {
    calls.clear();
    Lumora::Platform::HeadlessHost host;
    GameObject& object = CreateGameObject("A");
    // Deactivated before the component is added, so that AddComponent has to hold back Awake and
    // OnEnable. SetActive(true) then makes both calls itself, without waiting for a frame.
    object.SetActive(false);
    Recorder& r = object.AddComponent<Recorder>();
    EXPECT_TRUE(calls.empty());
    object.SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    Ref<Recorder> ref(r);
    Destroy(object);
    EXPECT_TRUE(ref);  // destroy waits for the end of the frame
    host.Step();
    EXPECT_FALSE(ref);
}

class UpdatesOnly : public Behaviour {
public:
    int id = 0;
    void Update() override { calls.push_back("U" + std::to_string(id)); }
};

class LateUpdatesOnly : public Behaviour {
public:
    int id = 0;
    void LateUpdate() override { calls.push_back("L" + std::to_string(id)); }
};

class NothingPerFrame : public Behaviour {};

// Behaviours without per-frame work of their own are passed over; the others keep their calls and
// their order through destroys (which renumber the registry), deactivation and reactivation.
TEST(Lifecycle, PerFrameCallsKeepReachingEveryBehaviourThatHasThem) {
    Lumora::Platform::HeadlessHost host;
    constexpr int kCount = 150;  // more than two words of flags
    std::vector<GameObject*> objects;
    for (int i = 0; i < kCount; ++i) {
        GameObject& object = CreateGameObject("B" + std::to_string(i));
        // The kinds are interleaved by i % 3, so neighbours in the registry need different calls:
        // 50 behaviours have Update, 50 have LateUpdate and 50 have neither.
        if (i % 3 == 0) object.AddComponent<UpdatesOnly>().id = i;
        if (i % 3 == 1) object.AddComponent<LateUpdatesOnly>().id = i;
        if (i % 3 == 2) object.AddComponent<NothingPerFrame>();
        objects.push_back(&object);
    }
    std::vector<bool> gone(kCount, false);
    std::vector<bool> inactive(kCount, false);
    // Builds the calls of one frame from the two flag lists. All Update calls come before the
    // first LateUpdate call, and within each pass the order is that of creation, which gives U0,
    // U3 ... U147, L1, L4 ... L148 while nothing is gone.
    const auto expectedFrame = [&] {
        std::vector<std::string> expected;
        for (int i = 0; i < kCount; i += 3) {
            if (!gone[i] && !inactive[i]) expected.push_back("U" + std::to_string(i));
        }
        for (int i = 1; i < kCount; i += 3) {
            if (!gone[i] && !inactive[i]) expected.push_back("L" + std::to_string(i));
        }
        return expected;
    };
    const auto stepAndCheck = [&](const char* when) {
        calls.clear();
        host.Step();
        EXPECT_EQ(calls, expectedFrame()) << when;
    };
    stepAndCheck("first frame");
    stepAndCheck("second frame");
    // By creation number these fall into the first, second and third group of 64, and they cover
    // the three kinds: 0 and 66 update, 4 and 130 update late, 65 does neither. That leaves 96
    // calls per frame.
    for (const int i : {0, 4, 65, 66, 130}) {
        Destroy(*objects[static_cast<std::size_t>(i)]);
        gone[static_cast<std::size_t>(i)] = true;
    }
    host.Step();  // the destroyed still run this frame
    stepAndCheck("after destroys");
    // One Update (3) and three LateUpdates (64, 127, 148) drop out, leaving 92 calls. After
    // reactivation they must be back at their old places in the order, not at the end.
    for (const int i : {3, 64, 127, 148}) {
        objects[static_cast<std::size_t>(i)]->SetActive(false);
        inactive[static_cast<std::size_t>(i)] = true;
    }
    stepAndCheck("after deactivation");
    for (const int i : {3, 64, 127, 148}) {
        objects[static_cast<std::size_t>(i)]->SetActive(true);
        inactive[static_cast<std::size_t>(i)] = false;
    }
    stepAndCheck("after reactivation");
}

}  // namespace
