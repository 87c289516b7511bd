/*
 * Collects per-frame timings in fixed-size histograms and prints a summary of them at the end of a
 * run. FrameStats::Add feeds three histograms, while NoteShown fixes the moment and the CPU
 * baseline of the first presented frame. Print combines both, so what it says about the first
 * frame depends on NoteShown having been called.
 */
#include "app/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace Lumora::App {
namespace {

// CPU time of every thread of the process: the audio mixer's and the renderer's count too.
double ProcessCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

}  // namespace

void TimeHistogram::Add(double ms) {
    std::size_t bin = 0;
    const double kept = std::min(ms, kLargestMs);
    if (kept >= kSmallestMs) {
        const double steps = std::log(kept / kSmallestMs) / std::log(kBinRatio);
        // Exactly 0.001 ms gives 0 steps and so bin 1, and 16.67 ms gives about 490.9 steps and so
        // bin 491. Bin 0 is left for smaller or negative samples, whose sum is kept at 0.
        bin = std::min(kBins - 1, static_cast<std::size_t>(steps) + 1);
    }
    ++counts_[bin];
    sums_[bin] += bin == 0 ? 0 : kept;
    ++count_;
}

double TimeHistogram::Percentile(double p) const {
    if (count_ == 0) return 0;
    // The rank of the exact percentile of the sorted samples, 1-based.
    const auto rank = std::clamp<std::uint64_t>(
        static_cast<std::uint64_t>(std::ceil(p * static_cast<double>(count_))), 1, count_);
    std::uint64_t seen = 0;
    std::size_t bin = 0;
    for (; bin < kBins; ++bin) {
        seen += counts_[bin];
        if (seen >= rank) break;
    }
    // The clamped rank is at least 1 and at most count_, so the loop stops at a bin that holds a
    // sample and the divisor is not zero. With 5 samples and p = 0.5 the rank is 3.
    return sums_[bin] / static_cast<double>(counts_[bin]);
}

void FrameStats::NoteShown(Clock::time_point started) {
    if (shown_) return;
    shown_ = true;
    started_ = started;
    firstShown_ = Clock::now();
    cpuAtFirstMs_ = ProcessCpuMs();
}

void FrameStats::Add(double updateMs, double renderMs, bool redrawn) {
    update_.Add(updateMs);
    render_.Add(renderMs);
    // The sum needs its own histogram because percentiles do not add up: slow updates and slow
    // renders may fall in different frames.
    total_.Add(updateMs + renderMs);
    redrawn_ += redrawn ? 1 : 0;
}

void FrameStats::Print(std::FILE* out) const {
    std::fprintf(out, "frames: %llu (redrawn %ld)\n", static_cast<unsigned long long>(total_.count()),
                 redrawn_);
    std::fprintf(out, "update ms: median %.3f p99 %.3f\n", update_.Percentile(0.5), update_.Percentile(0.99));
    std::fprintf(out, "render ms: median %.3f p99 %.3f\n", render_.Percentile(0.5), render_.Percentile(0.99));
    std::fprintf(out, "update+render ms: median %.3f p99 %.3f\n", total_.Percentile(0.5),
                 total_.Percentile(0.99));
    if (!shown_) {
        std::fprintf(out, "first frame presented after: -1 ms\n");
        return;
    }
    std::fprintf(out, "first frame presented after: %.1f ms\n",
                 std::chrono::duration<double, std::milli>(firstShown_ - started_).count());
    // On the steady clock, so a caller that noted when it started the program can count from the exec.
    std::fprintf(
        out, "first frame presented at: %lld ns\n",
        static_cast<long long>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(firstShown_.time_since_epoch()).count()));
    // The baseline was taken once the first frame was shown, so that frame is left out of the
    // divisor: 250 ms of CPU over 101 frames gives 2.5.
    const std::uint64_t after = total_.count() > 1 ? total_.count() - 1 : 0;
    if (after > 0) {
        std::fprintf(out, "cpu ms per frame after the first: %.3f\n",
                     (ProcessCpuMs() - cpuAtFirstMs_) / static_cast<double>(after));
    }
}

}  // namespace Lumora::App
