#pragma once

#include <string>

#include "platform/engine/Math.h"

namespace Lumora::Engine {

// What the player did during one frame. Screen positions are in pixels, origin at the top left.
struct InputFrame {
    bool pointerDown = false;  // pressed during this frame
    bool pointerUp = false;    // released during this frame
    bool pointerHeld = false;  // pressed at the end of this frame
    Vec2 pointerPosition;
    bool backPressed = false;
    std::string text;  // characters typed during this frame
    // Mouse-wheel notches turned during this frame at the pointer; positive away from the player.
    float wheel = 0;
};

// The per-frame input snapshot; backends fill it before each frame.
class Input {
public:
    static bool pointerDown() { return frame_.pointerDown && !consumed_; }
    static bool pointerUp() { return frame_.pointerUp && !consumed_; }
    static bool pointerHeld() { return frame_.pointerHeld && !consumed_; }
    static Vec2 pointerPosition() { return frame_.pointerPosition; }
    static bool backPressed() { return frame_.backPressed && !backConsumed_; }
    static const std::string& text() { return frame_.text; }
    static float wheel() { return frame_.wheel; }
    static const InputFrame& frame() { return frame_; }

    // The UI marks a pointer it caught, so the world behind it does not see the press.
    static void ConsumePointer() { consumed_ = true; }
    static bool pointerConsumed() { return consumed_; }
    // An overlay above every scene took the back key, so no scene acts on it as well.
    static void ConsumeBack() { backConsumed_ = true; }

    static void SetFrame(InputFrame frame) {
        frame_ = std::move(frame);
        consumed_ = false;
        backConsumed_ = false;
    }

private:
    static inline InputFrame frame_;
    static inline bool consumed_ = false;
    static inline bool backConsumed_ = false;
};

// Size of the screen in pixels.
class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static void SetSize(int width, int height) {
        width_ = width;
        height_ = height;
    }

    // Strips along the top and bottom edges that something above the game holds (an ad banner), in
    // units of a screen 1080 wide (they scale with its width). Canvases that keep clear of them lay
    // out in the rest of the screen.
    static float reservedTop() { return reservedTop_; }
    static float reservedBottom() { return reservedBottom_; }
    static void SetReservedEdges(float top, float bottom) {
        reservedTop_ = top;
        reservedBottom_ = bottom;
    }

private:
    static inline int width_ = 1080;
    static inline int height_ = 1920;
    static inline float reservedTop_ = 0;
    static inline float reservedBottom_ = 0;
};

}  // namespace Lumora::Engine
