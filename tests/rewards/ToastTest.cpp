/*
 * Checks the toast layer on a headless host: messages show one at a time, run out while game time
 * stands still, outlive a scene load and let touches pass. ShownToast looks the toast up by name
 * among the persistent nodes of a scene dump, and each test lets frames run between showing a
 * toast and looking for it.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "core/FrameworkWidgets.h"
#include "core/ToastMessage.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/headless/SceneDump.h"
#include "tests/framework/HostTap.h"

namespace {

using namespace Lumora;
using Core::ToastMessage;
using nlohmann::json;

// Searches depth first, a node before its children, and returns the first match. The pointer leads
// into the JSON passed in, so the caller must keep that alive.
const json* FindByName(const json& nodes, const std::string& name) {
    for (const json& node : nodes) {
        if (node["name"] == name) return &node;
        if (const json* found = FindByName(node["children"], name)) return found;
    }
    return nullptr;
}

class ToastTest : public ::testing::Test {
protected:
    // The toast as a scene dump shows it: its text while shown, nothing otherwise.
    std::string ShownToast() {
        const json dump = Platform::DumpScene();
        const json* toast = FindByName(dump["persistent"], ToastMessage::kObjectName);
        if (!toast || !(*toast)["activeInHierarchy"].get<bool>()) return "";
        return (*toast)["text"].get<std::string>();
    }

    Platform::HeadlessHost host;
};

TEST_F(ToastTest, ToastsShowOneAfterAnotherEachForTheShortDurationWithItsOwnText) {
    ToastMessage::Show("first");
    ToastMessage::instance->showToastOnUiThread("second");
    ToastMessage::instance->toastString = "third";
    ToastMessage::instance->showToast();
    host.Step();

    EXPECT_EQ(ShownToast(), "first");
    // Ends 0.2 seconds before the first toast does; the 0.4 after it ends 0.2 into the second.
    // Each full duration from there lands at the same point of the next toast, and the last one
    // finds the queue empty.
    host.RunFor(ToastMessage::kShortDuration - 0.2);
    EXPECT_EQ(ShownToast(), "first") << "a toast stays for about two seconds";
    host.RunFor(0.4);
    EXPECT_EQ(ShownToast(), "second") << "the next one follows, with its own text";
    host.RunFor(ToastMessage::kShortDuration);
    EXPECT_EQ(ShownToast(), "third");
    host.RunFor(ToastMessage::kShortDuration);
    EXPECT_EQ(ShownToast(), "");
    EXPECT_FALSE(ToastMessage::instance->IsShowing());

    ToastMessage::Show("later");
    host.Step();
    EXPECT_EQ(ShownToast(), "later") << "the layer shows again after going quiet";
}

TEST_F(ToastTest, AToastRunsOutWhileTheGameIsPausedAndSurvivesASceneLoad) {
    host.engine().RegisterScene("Other", [] { Engine::CreateGameObject("OtherRoot"); });
    Engine::Time::SetTimeScale(0);
    ToastMessage::Show("paused");
    ToastMessage::Show("after the load");
    host.Step();
    host.engine().LoadSceneNow("Other");
    // Seeing the second text proves two things: the first toast ran out at time scale 0, and the
    // waiting one was kept through the load.
    host.RunFor(ToastMessage::kShortDuration + 0.2);
    EXPECT_EQ(ShownToast(), "after the load");
    Engine::Time::SetTimeScale(1);
}

TEST_F(ToastTest, TouchesGoThroughAToastToTheSceneBelow) {
    Engine::GameObject& canvas = Engine::CreateGameObject("Canvas");
    canvas.AddComponent<Engine::Canvas>();
    int clicks = 0;
    auto& behind =
        Core::MakeAnimatedButton(&canvas, "Behind", {0, 0}, {1080, 1920}, Engine::Color::White(), "");
    behind.onClick.AddListener([&clicks] { ++clicks; });
    ToastMessage::Show("over a button");
    host.RunFor(0.5);

    // The button lies under the toast at this point, so a toast that caught touches would leave
    // the count at 0.
    Testing::Tap(host, {540, 1620});  // on the pill
    host.RunFor(0.2);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
