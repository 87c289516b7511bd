#include "platform/headless/HeadlessHost.h"

#include "platform/physics/InstallPhysics.h"

namespace Lumora::Platform {

HeadlessHost::HeadlessHost(double frameTime) : frameTime_(frameTime) { InstallPhysics(engine_); }

void HeadlessHost::SetInputScript(InputScript script) {
    script_ = std::move(script);
    nextEvent_ = 0;
}

Engine::Vec2 HeadlessHost::ToScreen(Engine::Vec2 reference) const {
    return {reference.x * static_cast<float>(Engine::Screen::width()) / 1080.0f,
            reference.y * static_cast<float>(Engine::Screen::height()) / 1920.0f};
}

Engine::InputFrame HeadlessHost::NextInput() {
    Engine::InputFrame frame;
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

void HeadlessHost::Step(std::size_t frames) {
    for (std::size_t i = 0; i < frames; ++i) {
        Engine::Input::SetFrame(NextInput());
        engine_.Frame(frameTime_);
        elapsed_ += frameTime_;
    }
}

void HeadlessHost::RunFor(double seconds) {
    const double end = elapsed_ + seconds - 1e-9;
    while (elapsed_ < end) Step();
}

bool HeadlessHost::RunUntil(const std::function<bool()>& done, double maxSeconds) {
    const double end = elapsed_ + maxSeconds;
    while (!done()) {
        if (elapsed_ >= end) return false;
        Step();
    }
    return true;
}

}  // namespace Lumora::Platform
