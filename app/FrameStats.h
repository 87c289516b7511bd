#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>

namespace Lumora::App {

// Milliseconds counted into fixed logarithmic bins, so a session of any length takes the same
// memory; a percentile comes back as the mean of its bin, within 2 % of the exact one (and exact
// when the samples of its bin are alike).
class TimeHistogram {
public:
    void Add(double ms);
    // The value below which a share `p` (0..1) of the samples lies; 0 without samples.
    double Percentile(double p) const;
    std::uint64_t count() const { return count_; }

    static constexpr double kSmallestMs = 0.001;  // below it, a sample counts as 0
    static constexpr double kLargestMs = 1e6;     // above it, as this
    static constexpr double kBinRatio = 1.02;     // each bin's upper edge over its lower one

private:
    // Bin 0 holds samples under kSmallestMs; bin i >= 1 holds [kSmallestMs * r^(i-1), kSmallestMs * r^i).
    static constexpr std::size_t kBins = 1050;  // enough for kLargestMs: log(1e9) / log(1.02) is 1046.5
    std::array<std::uint64_t, kBins> counts_{};
    std::array<double, kBins> sums_{};
    std::uint64_t count_ = 0;
};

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
    TimeHistogram update_;
    TimeHistogram render_;
    TimeHistogram total_;
    long redrawn_ = 0;
    bool shown_ = false;
    Clock::time_point started_;
    Clock::time_point firstShown_;
    double cpuAtFirstMs_ = 0;
};

}  // namespace Lumora::App
