#include <benchmark/benchmark.h>

#include <string>

#include "bench/BoardBenchSupport.h"
#include "game/common/LevelTile.h"

namespace {

using Lumora::Bench::BoardScene;
using Lumora::Game::Common::ElementType;
using Lumora::Game::Common::GameBoard;

// A 9 x 9 board whose twenty possible swaps each move an iced candy, with a colour bomb in the last
// cell the fallback scan reaches: the hint filters every swap out and scans the whole board.
const std::string& IcedSwapsLevelFile() {
    static const std::string path = std::string(LUMORA_SOURCE_DIR) + "/bench/fixtures/iced_swaps_9x9.json";
    return path;
}

// Loads the board, with its ice melted when `melt` is set so that a swap is hinted; null when it does
// not load or would regenerate.
GameBoard* LoadBoard(BoardScene& scene, benchmark::State& state, bool melt) {
    if (!scene.Load(IcedSwapsLevelFile())) {
        state.SkipWithError("the level does not load");
        return nullptr;
    }
    GameBoard& board = scene.board();
    if (melt) {
        for (auto& cell : board.level.tiles) {
            if (cell) cell->elementType = ElementType::None;
        }
    }
    board.HighlightRandomMatch();
    if (board.suggestedMatch.empty()) {
        state.SkipWithError("the board would regenerate");
        return nullptr;
    }
    return &board;
}

void RunHints(benchmark::State& state, bool melt) {
    BoardScene scene;
    GameBoard* board = LoadBoard(scene, state, melt);
    if (!board) return;
    for (auto _ : state) {
        board->HighlightRandomMatch();
        benchmark::DoNotOptimize(board->suggestedMatch.data());
    }
}

// No usable swap: every swap is filtered out and the colour bomb is hinted.
void BM_HighlightRandomMatch(benchmark::State& state) {
    RunHints(state, false);
}
BENCHMARK(BM_HighlightRandomMatch);

// The same board without its ice: a random swap and the line it completes are hinted.
void BM_HighlightRandomMatchSwapHint(benchmark::State& state) {
    RunHints(state, true);
}
BENCHMARK(BM_HighlightRandomMatchSwapHint);

}  // namespace
