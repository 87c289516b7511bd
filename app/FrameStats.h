#pragma once

#include <cstdio>
#include <vector>

namespace Lumora::App {

// Per-frame update and render times, summarised as median and 99th percentile.
class FrameStats {
public:
    void Add(double updateMs, double renderMs, bool redrawn);
    void Print(std::FILE* out, double firstFrameMs) const;

private:
    std::vector<double> update_;
    std::vector<double> render_;
    std::vector<double> total_;
    long redrawn_ = 0;
};

}  // namespace Lumora::App
