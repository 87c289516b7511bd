/*
 * Measures loading one level at three depths: parsing the JSON alone, building a Level from text
 * in memory, and loading it by resource name. The first two share one cached text, so their timed
 * loops do no file reading. Comparing the three shows where the load time goes.
 */
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "core/FileUtils.h"
#include "game/common/Level.h"
#include "platform/engine/Resources.h"

namespace {

using Lumora::Game::Common::Level;

// A 9x9 level with elements, blockers, holes and collectables: the heaviest kind the game ships.
const std::string& NineByNineLevelText() {
    // The static is filled on the first call, which both callers make before their timed loop.
    static const std::string text = [] {
        // The path starts from the source directory, so the working directory does not matter.
        std::ifstream in(std::string(LUMORA_SOURCE_DIR) + "/resources/Levels/9.json", std::ios::binary);
        std::ostringstream buffer;
        buffer << in.rdbuf();
        return buffer.str();
    }();
    return text;
}

// The baseline for the Level benchmarks: the parsed document is dropped without being turned into
// a level.
void BM_ParseJsonDocumentOnly(benchmark::State& state) {
    const std::string& text = NineByNineLevelText();
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
}
BENCHMARK(BM_ParseJsonDocumentOnly)->Unit(benchmark::kMicrosecond);

void BM_LevelFromText(benchmark::State& state) {
    const std::string& text = NineByNineLevelText();
    for (auto _ : state) {
        auto level = Level::FromJsonText(text, "Levels/9");
        if (!level) state.SkipWithError(level.Error().c_str());
        benchmark::DoNotOptimize(level);
    }
}
BENCHMARK(BM_LevelFromText)->Unit(benchmark::kMicrosecond);

void BM_LevelFromResource(benchmark::State& state) {
    // The root is shared by the whole process, so it is put back after the loop for whatever
    // benchmark runs next.
    const std::string previousRoot = Lumora::Engine::Resources::Root();
    Lumora::Engine::Resources::SetRoot(std::string(LUMORA_SOURCE_DIR) + "/resources");
    for (auto _ : state) {
        auto level = Lumora::Core::FileUtils::LoadJsonFile<Level>("Levels/9");
        if (!level) state.SkipWithError(level.Error().c_str());
        benchmark::DoNotOptimize(level);
    }
    Lumora::Engine::Resources::SetRoot(previousRoot);
}
BENCHMARK(BM_LevelFromResource)->Unit(benchmark::kMicrosecond);

}  // namespace
