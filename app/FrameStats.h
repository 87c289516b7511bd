#pragma once

#include <chrono>
#include <cstdio>
#include <vector>

namespace Lumora::App {

// Per-frame update and render times, summarised as median and 99th percentile, and when the first
// frame was shown.
class FrameStats {
public:
    using Clock = std::chrono::steady_clock;

    void Add(double updateMs, double renderMs, bool redrawn);
    // After each frame is shown; the first call fixes the first frame's time and the CPU used so far.
    void NoteShown(Clock::time_point started);
    void Print(std::FILE* out) const;

private:
    std::vector<double> update_;
    std::vector<double> render_;
    std::vector<double> total_;
    long redrawn_ = 0;
    bool shown_ = false;
    Clock::time_point started_;
    Clock::time_point firstShown_;
    double cpuAtFirstMs_ = 0;
};

}  // namespace Lumora::App
