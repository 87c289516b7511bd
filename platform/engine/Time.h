#pragma once

#include <cstdint>

namespace Lumora::Engine {

struct TimeState {
    double deltaTime = 0;
    double unscaledDeltaTime = 0;
    double time = 0;
    double unscaledTime = 0;
    float timeScale = 1;
    std::uint64_t frameCount = 0;
};

// Frame time of the running engine. The host advances it; nothing else reads the system's clock.
class Time {
public:
    static float deltaTime() { return static_cast<float>(state_.deltaTime); }
    static float unscaledDeltaTime() { return static_cast<float>(state_.unscaledDeltaTime); }
    static double time() { return state_.time; }
    static double unscaledTime() { return state_.unscaledTime; }
    static float timeScale() { return state_.timeScale; }
    static void SetTimeScale(float scale) { state_.timeScale = scale < 0 ? 0 : scale; }
    static std::uint64_t frameCount() { return state_.frameCount; }

    // The longest step one frame may take; a hitch never jumps the game further.
    static constexpr double kMaxFrameStep = 0.1;

private:
    friend class Engine;

    static inline TimeState state_;
};

}  // namespace Lumora::Engine
