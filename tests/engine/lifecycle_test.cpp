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

}  // namespace
