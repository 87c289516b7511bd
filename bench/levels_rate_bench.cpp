/*
 * Times a full rating of the level folder as one long pass. The folder is read once, outside the
 * timed loop, and the rating then works on the levels already in memory.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/engine/Resources.h"
#include "tools/levels/LevelFiles.h"
#include "tools/levels/LevelRating.h"
#include "tools/levels/LevelStage.h"
#include "tools/sim/ToolRuntime.h"

namespace {

using namespace Lumora::Tools::Levels;

// The designer's whole rating: every shipped level played 20 times by the goal-aware player, on one
// core, as `lumora-levels rate --plays 20` does.
void BM_RateCampaign(benchmark::State& state) {
    const std::string resources = std::string(LUMORA_SOURCE_DIR) + "/resources";
    const std::string previousRoot = Lumora::Engine::Resources::Root();
    Lumora::Engine::Resources::SetRoot(resources);
    // A named local, so it lives until the function returns; an unnamed temporary would end on
    // this line.
    const Lumora::Tools::QuietLog silent;
    std::string error;
    const std::optional<LevelFolder> folder = ReadLevelFolder(resources + "/Levels", "Levels", error);
    if (!folder) {
        state.SkipWithError(error.c_str());
        return;
    }
    constexpr int kPlays = 20;
    for (auto _ : state) {
        // Built anew inside the loop, so its construction is part of the measured time.
        LevelStage stage;
        const auto table = RateLevels(stage, folder->levels, kPlays, 1, {}, error);
        if (!table) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(table);
    }
    state.counters["levels"] = static_cast<double>(folder->levels.size());
    // Total games in a pass: ten levels would give 200.
    state.counters["plays"] = static_cast<double>(folder->levels.size() * kPlays);
    Lumora::Engine::Resources::SetRoot(previousRoot);
}
// One fixed iteration keeps the library from repeating a slow pass to refine its timing, and the
// result is wall-clock time.
BENCHMARK(BM_RateCampaign)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
