/*
 * Compares the histogram's percentiles with exact ones taken from sorted samples, checks how it
 * treats values outside its range, and reads back the text that the statistics print.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

#include "app/FrameStats.h"

namespace {

using Lumora::App::FrameStats;
using Lumora::App::TimeHistogram;

// A summary that allocates nothing per frame cannot grow with play time.
static_assert(std::is_trivially_copyable_v<FrameStats>, "frame statistics keep no per-frame list");

// Nearest-rank percentile, on a copy so that the caller's order is kept. With 20000 samples and p
// = 0.99 the rank is 19800, which is index 19799. The samples must not be empty.
double ExactPercentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

TEST(FrameStats, PercentilesStayWithinTwoPercentOfTheExactOnes) {
    struct Case {
        const char* name;
        std::vector<double> samples;
    };
    std::vector<double> spread, steady, spikes;
    for (int i = 0; i < 20000; ++i) {
        spread.push_back(0.01 * std::pow(1.0007, i));  // 0.01 ms to about 12 s
        steady.push_back(16.0 + 0.001 * (i % 7));
        // Two samples in a hundred are hitches, so the median is 2 ms while the 99th percentile is
        // 250 ms.
        spikes.push_back(i % 50 == 0 ? 250.0 : 2.0);  // a hitch every 50 frames
    }
    const std::vector<Case> cases = {{"spread", spread}, {"steady", steady}, {"spikes", spikes}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimeHistogram histogram;
        for (const double ms : c.samples) histogram.Add(ms);
        EXPECT_EQ(histogram.count(), c.samples.size());
        for (const double p : {0.5, 0.99}) {
            const double exact = ExactPercentile(c.samples, p);
            EXPECT_NEAR(histogram.Percentile(p), exact, exact * 0.02) << "p" << p * 100;
        }
    }
}

TEST(FrameStats, ExtremesAndNoSamplesReadAsBoundsNotGarbage) {
    TimeHistogram none;
    EXPECT_EQ(none.Percentile(0.5), 0);
    TimeHistogram extremes;
    // Three of the five samples are zero or less, so the median reads as 0; the top two lie beyond
    // the range and read as its upper bound.
    for (const double ms : {0.0, -1.0, 0.0, 1e12, 1e12}) extremes.Add(ms);
    EXPECT_EQ(extremes.Percentile(0.5), 0);
    EXPECT_EQ(extremes.Percentile(0.99), TimeHistogram::kLargestMs);
}

TEST(FrameStats, PrintsTheLinesTheBenchmarksRead) {
    FrameStats stats;
    // Update and render times are passed separately, and the printed sum is 1 + 3 = 4 ms. Even
    // frames count as redrawn, 50 of 100.
    for (int i = 0; i < 100; ++i) stats.Add(1.0, 3.0, i % 2 == 0);
    char buffer[512] = {};
    // Leaving out the last byte keeps the buffer zero-terminated however much is printed.
    std::FILE* out = fmemopen(buffer, sizeof buffer - 1, "w");
    ASSERT_NE(out, nullptr);
    stats.Print(out);
    // Closing flushes the stream, so it must come before the buffer is read.
    std::fclose(out);
    const std::string text = buffer;
    EXPECT_NE(text.find("frames: 100 (redrawn 50)\n"), std::string::npos) << text;
    EXPECT_NE(text.find("update ms: median 1.000 p99 1.000\n"), std::string::npos) << text;
    EXPECT_NE(text.find("update+render ms: median 4.000 p99 4.000\n"), std::string::npos) << text;
    EXPECT_NE(text.find("first frame presented after: -1 ms"), std::string::npos) << text;
}

}  // namespace
