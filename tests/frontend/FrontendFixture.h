/*
 * Surrounds each test with a fresh headless host and feeds it pointer input one frame at a time.
 * Each pointer step queues one input frame and steps the host once, so a drag is a Press, some
 * MoveHeld calls and a Release. Screen size and input are shared by the whole process, so TearDown
 * sets them again.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/sdl/SdlLibraries.h"

namespace Lumora::Testing {

// A headless engine on a 540 x 960 screen with the shipped resources, SDL's offscreen video driver
// and dummy audio, and helpers to press the pointer.
class FrontendTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;

    void SetUp() override {
        // The final 0 keeps a driver already set in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        Engine::Resources::SetRoot(LUMORA_SOURCE_DIR "/resources");
        Engine::Screen::SetSize(kWidth, kHeight);
        host = std::make_unique<Platform::HeadlessHost>();
    }

    void TearDown() override {
        host.reset();
        Engine::Screen::SetSize(1080, 1920);
        Engine::Input::SetFrame({});
    }

    void Press(Engine::Vec2 screen) {
        Engine::InputFrame frame;
        // The first frame of a press is both down and held; later frames are only held, and a
        // release is neither.
        frame.pointerDown = frame.pointerHeld = true;
        frame.pointerPosition = screen;
        host->QueueInput(frame);
        host->Step();
    }
    void MoveHeld(Engine::Vec2 screen) {
        Engine::InputFrame frame;
        frame.pointerHeld = true;
        frame.pointerPosition = screen;
        host->QueueInput(frame);
        host->Step();
    }
    void Release(Engine::Vec2 screen) {
        Engine::InputFrame frame;
        frame.pointerUp = true;
        frame.pointerPosition = screen;
        host->QueueInput(frame);
        host->Step();
    }
    // Press and release fall on two separate frames.
    void Click(Engine::Vec2 screen) {
        Press(screen);
        Release(screen);
    }
    static Engine::Vec2 CentreOf(const Engine::RectTransform& rt) { return rt.ScreenRect().center(); }

    std::unique_ptr<Platform::HeadlessHost> host;
};

}  // namespace Lumora::Testing
