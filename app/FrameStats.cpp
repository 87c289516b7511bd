#include "app/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace Lumora::App {
namespace {

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

// CPU time of every thread of the process: the audio mixer's and the renderer's count too.
double ProcessCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

}  // namespace

void FrameStats::NoteShown(Clock::time_point started) {
    if (shown_) return;
    shown_ = true;
    started_ = started;
    firstShown_ = Clock::now();
    cpuAtFirstMs_ = ProcessCpuMs();
}

void FrameStats::Add(double updateMs, double renderMs, bool redrawn) {
    update_.push_back(updateMs);
    render_.push_back(renderMs);
    total_.push_back(updateMs + renderMs);
    redrawn_ += redrawn ? 1 : 0;
}

void FrameStats::Print(std::FILE* out) const {
    std::fprintf(out, "frames: %zu (redrawn %ld)\n", total_.size(), redrawn_);
    std::fprintf(out, "update ms: median %.3f p99 %.3f\n", Percentile(update_, 0.5),
                 Percentile(update_, 0.99));
    std::fprintf(out, "render ms: median %.3f p99 %.3f\n", Percentile(render_, 0.5),
                 Percentile(render_, 0.99));
    std::fprintf(out, "update+render ms: median %.3f p99 %.3f\n", Percentile(total_, 0.5),
                 Percentile(total_, 0.99));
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
    const std::size_t after = total_.size() > 1 ? total_.size() - 1 : 0;
    if (after > 0) {
        std::fprintf(out, "cpu ms per frame after the first: %.3f\n",
                     (ProcessCpuMs() - cpuAtFirstMs_) / static_cast<double>(after));
    }
}

}  // namespace Lumora::App
