#include "app/FrameStats.h"

#include <algorithm>
#include <cmath>

namespace Lumora::App {
namespace {

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

}  // namespace

void FrameStats::Add(double updateMs, double renderMs, bool redrawn) {
    update_.push_back(updateMs);
    render_.push_back(renderMs);
    total_.push_back(updateMs + renderMs);
    redrawn_ += redrawn ? 1 : 0;
}

void FrameStats::Print(std::FILE* out, double firstFrameMs) const {
    std::fprintf(out, "frames: %zu (redrawn %ld)\n", total_.size(), redrawn_);
    std::fprintf(out, "update ms: median %.3f p99 %.3f\n", Percentile(update_, 0.5),
                 Percentile(update_, 0.99));
    std::fprintf(out, "render ms: median %.3f p99 %.3f\n", Percentile(render_, 0.5),
                 Percentile(render_, 0.99));
    std::fprintf(out, "update+render ms: median %.3f p99 %.3f\n", Percentile(total_, 0.5),
                 Percentile(total_, 0.99));
    std::fprintf(out, "first frame presented after: %.1f ms\n", firstFrameMs);
}

}  // namespace Lumora::App
