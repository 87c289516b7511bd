/*
 * Drives the engine at a fixed frame time without a display, taking its input from a timed script
 * or from one queued frame. Step and RunUntil ask QuietFrames how many frames can go together;
 * RunFrames then sets the input from NextInput, advances the engine and adds the same span to
 * elapsed_. Script events are due by elapsed_, so the input must be built before that time moves
 * on.
 */
#include "platform/headless/HeadlessHost.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/InstallPhysics.h"

namespace Lumora::Platform {

HeadlessHost::HeadlessHost(double frameTime) : frameTime_(frameTime) {
    InstallPhysics(engine_);
}

void HeadlessHost::SetInputScript(InputScript script) {
    // Event times count from the host's start, not from this call: after 5 s of running, moves at
    // 1 s and 2 s are both due on the next frame.
    script_ = std::move(script);
    nextEvent_ = 0;
}

Engine::Vec2 HeadlessHost::ToScreen(Engine::Vec2 reference) const {
    return {reference.x * static_cast<float>(Engine::Screen::width()) / 1080.0f,
            reference.y * static_cast<float>(Engine::Screen::height()) / 1920.0f};
}

// An event is due once its time is within 1e-9 s of elapsed_, which absorbs the rounding from
// adding up frame times.
Engine::InputFrame HeadlessHost::NextInput() {
    Engine::InputFrame frame;
    // A queued frame is returned whole and no script event is taken; those due wait for the next
    // frame. Its pointer state is kept, so later scripted frames carry on from it.
    if (hasQueued_) {
        frame = queued_;
        hasQueued_ = false;
        pointerHeld_ = frame.pointerHeld;
        pointerPosition_ = frame.pointerPosition;
        return frame;
    }
    // A down and an up in one frame would hide the press; leave the up to the next frame.
    while (nextEvent_ < script_.events.size() && script_.events[nextEvent_].time <= elapsed_ + 1e-9) {
        const InputEvent& event = script_.events[nextEvent_];
        if (event.kind == InputEvent::Kind::Up && frame.pointerDown) break;
        if (event.kind == InputEvent::Kind::Down && frame.pointerUp) break;
        switch (event.kind) {
            case InputEvent::Kind::Down:
                frame.pointerDown = true;
                pointerHeld_ = true;
                pointerPosition_ = ToScreen(event.position);
                break;
            case InputEvent::Kind::Move:
                pointerPosition_ = ToScreen(event.position);
                break;
            case InputEvent::Kind::Up:
                frame.pointerUp = true;
                pointerHeld_ = false;
                pointerPosition_ = ToScreen(event.position);
                break;
            case InputEvent::Kind::Wheel:
                pointerPosition_ = ToScreen(event.position);
                // Wheel notches and text add up within a frame, while of several positions the
                // last one stands.
                frame.wheel += event.wheel;
                break;
            case InputEvent::Kind::Back:
                frame.backPressed = true;
                break;
            case InputEvent::Kind::Text:
                frame.text += event.text;
                break;
        }
        ++nextEvent_;
    }
    frame.pointerHeld = pointerHeld_;
    frame.pointerPosition = pointerPosition_;
    return frame;
}

std::size_t HeadlessHost::QuietFrames(std::size_t limit) const {
    if (!skipQuietFrames_ || hasQueued_ || pointerHeld_ || limit <= 1) return 1;
    double quiet = engine_.QuietTime();
    if (nextEvent_ < script_.events.size())
        quiet = std::min(quiet, script_.events[nextEvent_].time - elapsed_);
    // Also covers an event already due, where the difference is zero or negative.
    if (quiet <= frameTime_) return 1;
    // A wait of w ends on the first frame at or past w; stop there, not after it.
    const double frames = std::ceil(quiet / frameTime_ - 1e-6);
    // Compared as doubles, since a huge quiet time would not fit the cast below. At 1/60 s a
    // frame, a wait of 0.11 s is 6.6 frames and gives 7.
    if (frames >= static_cast<double>(limit)) return limit;
    return std::max<std::size_t>(1, static_cast<std::size_t>(frames));
}

void HeadlessHost::RunFrames(std::size_t frames) {
    // One input serves the whole span, which is why QuietFrames ends a span where the next event
    // falls due.
    Engine::Input::SetFrame(NextInput());
    if (frames <= 1) {
        engine_.Frame(frameTime_);
    } else {
        engine_.FrameSpan(frames, frameTime_);
    }
    elapsed_ += frameTime_ * static_cast<double>(frames);
}

void HeadlessHost::Step(std::size_t frames) {
    while (frames > 0) {
        const std::size_t span = QuietFrames(frames);
        RunFrames(span);
        frames -= span;
    }
}

void HeadlessHost::RunFor(double seconds) {
    // Rounds to the nearest frame: at 1/60 s, 0.02 s is 1.2 frames and runs 1.
    const double frames = std::round(seconds / frameTime_);
    if (frames > 0) Step(static_cast<std::size_t>(frames));
}

bool HeadlessHost::RunUntil(const std::function<bool()>& done, double maxSeconds) {
    auto framesLeft = static_cast<std::size_t>(std::max(0.0, std::round(maxSeconds / frameTime_)));
    // Tested before the first frame, so a condition that already holds costs none. With skipping
    // on, a change inside a span is noticed at its end.
    while (!done()) {
        if (framesLeft == 0) return false;
        const std::size_t span = QuietFrames(framesLeft);
        RunFrames(span);
        framesLeft -= span;
    }
    return true;
}

}  // namespace Lumora::Platform
