#pragma once

#include "platform/engine/Input.h"
#include "platform/headless/HeadlessHost.h"

namespace Lumora::Testing {

// A press and release at a point of the 1080 x 1920 reference screen, one frame each.
inline void Tap(Platform::HeadlessHost& host, Engine::Vec2 reference) {
    const Engine::Vec2 at = host.ToScreen(reference);
    Engine::InputFrame press;
    press.pointerDown = press.pointerHeld = true;
    press.pointerPosition = at;
    host.QueueInput(press);
    host.Step();
    Engine::InputFrame release;
    release.pointerUp = true;
    release.pointerPosition = at;
    host.QueueInput(release);
    host.Step();
}

}  // namespace Lumora::Testing
