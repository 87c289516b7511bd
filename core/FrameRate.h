#pragma once

namespace Lumora::Core {

// The frame rate the game asks the host for; the host's frame loop reads it.
class FrameRate {
public:
    static int target() { return target_; }
    static void SetTarget(int fps) { target_ = fps > 0 ? fps : 60; }

private:
    static inline int target_ = 60;
};

}  // namespace Lumora::Core
