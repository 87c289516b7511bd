#include <benchmark/benchmark.h>

#include "bench/BoardBenchSupport.h"

namespace {

using Lumora::Bench::BoardScene;
using Lumora::Bench::ShippedLevel;

// A level start: the configuration and the level read from their files, every piece back to its pool,
// the level laid out afresh and its swaps found. Level 1 is all designed candies; level 5 has random
// candies on ice; level 9 holes, syrup and chocolate.
void BM_LoadLevelFromFile(benchmark::State& state) {
    static BoardScene scene;
    const std::string level = ShippedLevel(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (!scene.Load(level)) state.SkipWithError(scene.board().loadError.c_str());
    }
}
BENCHMARK(BM_LoadLevelFromFile)->ArgName("level")->Arg(1)->Arg(5)->Arg(9)->Unit(benchmark::kMicrosecond);

// A restart: the same without reading the configuration.
void BM_ResetLevelData(benchmark::State& state) {
    static BoardScene scene;
    const std::string level = ShippedLevel(static_cast<int>(state.range(0)));
    scene.Load(level);
    for (auto _ : state) {
        if (!scene.board().ResetLevelData()) state.SkipWithError(scene.board().loadError.c_str());
    }
}
BENCHMARK(BM_ResetLevelData)->ArgName("level")->Arg(1)->Arg(9)->Unit(benchmark::kMicrosecond);

}  // namespace
