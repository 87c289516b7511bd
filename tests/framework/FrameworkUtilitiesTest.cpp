/*
 * Checks four small core helpers on a headless host: the canvas match source, the derived-type
 * lookup, the two-look sprite swapper and the actions of the demo screen. The tests that create
 * game objects build a HeadlessHost first and keep it until they end, while the type lookup needs
 * just the registry. The scaling source and the registry are reached through static calls, so what
 * one test installs can outlast it; the canvas test therefore clears the source at both ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/AdjustCanvasToResolution.h"
#include "core/BaseScene.h"
#include "core/CoreModule.h"
#include "core/CoreTemplates.h"
#include "core/FrameworkDemo.h"
#include "core/SpriteSwapper.h"
#include "core/TypeRegistry.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/headless/HeadlessHost.h"

namespace {

using namespace Lumora;

TEST(FrameworkUtilities, CanvasMatchComesFromTheInstalledSourceForTheScreenSize) {
    Platform::HeadlessHost host;
    // The match is set before AdjustCanvasToResolution is added because that component applies its
    // value while being added; set afterwards, 0.3 would overwrite it. Neither answer of the
    // source below is 0.3, so an untouched canvas is easy to tell.
    auto makeCanvas = [] {
        Engine::GameObject& object = Engine::CreateGameObject("Canvas");
        auto& canvas = object.AddComponent<Engine::Canvas>();
        canvas.matchWidthOrHeight = 0.3f;
        object.AddComponent<Core::AdjustCanvasToResolution>();
        return &canvas;
    };
    Core::AdjustCanvasToResolution::SetScalingSource({});
    Engine::Screen::SetSize(1080, 1920);
    Engine::Canvas* early = makeCanvas();
    EXPECT_EQ(early->matchWidthOrHeight, 0.3f);  // no configuration yet: left alone

    std::vector<std::pair<int, int>> asked;
    Core::AdjustCanvasToResolution::SetScalingSource([&](int w, int h) {
        asked.emplace_back(w, h);
        return w == 768 ? 1.0f : 0.5f;
    });
    // A canvas made before the configuration (the first scene's) takes it when it is installed.
    EXPECT_EQ(early->matchWidthOrHeight, 0.5f);
    // Drops the question asked for the early canvas, so the final comparison holds one entry per
    // canvas made from here on, each with the size current at its creation.
    asked.clear();
    Engine::Screen::SetSize(768, 1024);
    EXPECT_EQ(makeCanvas()->matchWidthOrHeight, 1.0f);
    Engine::Screen::SetSize(1080, 1920);
    EXPECT_EQ(makeCanvas()->matchWidthOrHeight, 0.5f);
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{768, 1024}, {1080, 1920}}));
    // The source captures the local vector by reference, so it has to be removed before that
    // vector goes out of scope.
    Core::AdjustCanvasToResolution::SetScalingSource({});
}

TEST(FrameworkUtilities, DerivedTypesIncludeIndirectOnesButNotTheTypeItself) {
    Core::RegisterCoreTypes();
    // Builds a chain of two steps, from Test.FancyAlert to AlertPopup to Popup. The base comes
    // from the string; SpriteSwapper merely fills the template argument.
    Core::TypeRegistry::Register<Core::SpriteSwapper>("Test.FancyAlert", "Lumora.Core.AlertPopup");
    const auto derived = Core::ReflectionUtils::GetAllDerivedTypes("Lumora.Core.Popup");
    // Other modules may register popups too; these must be among them.
    auto has = [&](const std::string& name) {
        return std::find(derived.begin(), derived.end(), name) != derived.end();
    };
    EXPECT_TRUE(has("Lumora.Core.AlertPopup"));
    EXPECT_TRUE(has("Test.FancyAlert"));
    EXPECT_FALSE(has("Lumora.Core.Popup"));
    EXPECT_TRUE(Core::ReflectionUtils::GetAllDerivedTypes("Lumora.Core.SoundManager").empty());
}

TEST(FrameworkUtilities, SpriteSwapperFlipsBetweenItsTwoLooks) {
    Platform::HeadlessHost host;
    Engine::GameObject& button = Engine::CreateGameObject("SoundButton");
    auto& image = button.AddComponent<Engine::Image>();
    auto& swapper = button.AddComponent<Core::SpriteSwapper>();
    swapper.enabledSprite = "UI/SoundOn";
    swapper.disabledSprite = "UI/SoundOff";
    image.sprite = "UI/Other";
    swapper.SwapSprite();  // anything but the on look becomes the on look
    EXPECT_EQ(image.sprite, "UI/SoundOn");
    swapper.SwapSprite();
    EXPECT_EQ(image.sprite, "UI/SoundOff");
    swapper.SetEnabled(true);
    EXPECT_EQ(image.sprite, "UI/SoundOn");
    swapper.SetEnabled(false);
    EXPECT_EQ(image.sprite, "UI/SoundOff");
}

TEST(FrameworkUtilities, DemoActionsWorkInAScreenWithoutAControllerOrSoundManager) {
    Platform::HeadlessHost host;
    Core::RegisterCoreTemplates();
    Engine::CreateGameObject("Canvas").AddComponent<Engine::Canvas>();
    const Core::FrameworkDemoActions actions = Core::MakeFrameworkDemoActions();
    actions.openStackedPopups();
    host.Step(3);
    EXPECT_EQ(Core::OpenPopupsInStackOrder().size(), 2u);
    // Whatever was logged while the popups opened is dropped, so the single play counted below
    // belongs to playSound.
    Engine::Audio::log().Clear();
    actions.playSound();
    EXPECT_EQ(Engine::Audio::log().CountPlays("CandyMatch"), 1);
}

}  // namespace
