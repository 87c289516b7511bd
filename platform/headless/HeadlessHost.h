#pragma once

#include <cstddef>
#include <functional>

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/headless/InputScript.h"

namespace Lumora::Platform {

// Runs the engine at a fixed frame time with no display, fed by scripted input. Tests and tools use
// it to step frames or to run until something holds.
class HeadlessHost {
public:
    explicit HeadlessHost(double frameTime = 1.0 / 60.0);

    Engine::Engine& engine() { return engine_; }
    double frameTime() const { return frameTime_; }
    // Seconds of host time run so far (unscaled).
    double elapsed() const { return elapsed_; }

    // Input events fire on the first frame whose start time reaches theirs.
    void SetInputScript(InputScript script);
    // Input for the next frame only, on top of the script.
    void QueueInput(const Engine::InputFrame& frame) {
        queued_ = frame;
        hasQueued_ = true;
    }
    // Converts reference-space positions (1080 x 1920) to screen pixels.
    Engine::Vec2 ToScreen(Engine::Vec2 reference) const;

    // With skipping on, a run of frames in which nothing falls due is taken as one engine frame
    // (Engine::FrameSpan); every routine and tween still ends on the frame it would at full rate.
    void SetSkipQuietFrames(bool skip) { skipQuietFrames_ = skip; }

    void Step(std::size_t frames = 1);
    void RunFor(double seconds);
    // Steps until `done` holds (true) or `maxSeconds` pass (false).
    bool RunUntil(const std::function<bool()>& done, double maxSeconds);

private:
    Engine::InputFrame NextInput();
    // How many of the next `limit` frames can be taken at once.
    std::size_t QuietFrames(std::size_t limit) const;
    void RunFrames(std::size_t frames);

    Engine::Engine engine_;
    double frameTime_;
    double elapsed_ = 0;
    InputScript script_;
    std::size_t nextEvent_ = 0;
    bool pointerHeld_ = false;
    Engine::Vec2 pointerPosition_;
    Engine::InputFrame queued_;
    bool hasQueued_ = false;
    bool skipQuietFrames_ = false;
};

}  // namespace Lumora::Platform
