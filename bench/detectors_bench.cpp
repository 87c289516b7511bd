/*
 * Times the board's match and swap searches on a quiet board and a busy one. Each benchmark takes
 * its board from one shared scene, picked by the "busy" argument, and loads it before the timed
 * loop starts, so only the searching is measured.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "bench/BoardBenchSupport.h"

namespace {

using Lumora::Bench::BoardScene;
using Lumora::Game::Common::GameBoard;

// Two 9 x 9 boards: a shipped start board (no lines, as every start board) and one where the scans
// find lines, T and L shapes all over.
const std::string& BusyLevelFile() {
    static const std::string path = std::string(LUMORA_SOURCE_DIR) + "/bench/fixtures/busy_9x9.json";
    return path;
}

// The scene outlives the calls, so repeated runs with the same argument skip the load. Asking for
// the other board lays it out in the same scene, replacing what earlier references show.
BoardScene& SceneWith(int which) {
    static BoardScene scene;
    // Matches neither argument, so the first call loads a level.
    static int loaded = -1;
    if (loaded != which) {
        scene.Load(which == 0 ? Lumora::Bench::ShippedLevel(1) : BusyLevelFile());
        loaded = which;
    }
    return scene;
}

void BM_FourDetectors(benchmark::State& state) {
    const GameBoard& board = SceneWith(static_cast<int>(state.range(0))).board();
    for (auto _ : state) {
        benchmark::DoNotOptimize(board.tShapedMatchDetector.DetectMatches(board));
        benchmark::DoNotOptimize(board.lShapedMatchDetector.DetectMatches(board));
        benchmark::DoNotOptimize(board.horizontalMatchDetector.DetectMatches(board));
        benchmark::DoNotOptimize(board.verticalMatchDetector.DetectMatches(board));
    }
}
BENCHMARK(BM_FourDetectors)->ArgName("busy")->Arg(0)->Arg(1);

void BM_DetectPassMatches(benchmark::State& state) {
    const GameBoard& board = SceneWith(static_cast<int>(state.range(0))).board();
    for (auto _ : state) benchmark::DoNotOptimize(board.DetectPassMatches());
}
BENCHMARK(BM_DetectPassMatches)->ArgName("busy")->Arg(0)->Arg(1);

void BM_DetectPossibleSwaps(benchmark::State& state) {
    GameBoard& board = SceneWith(static_cast<int>(state.range(0))).board();
    for (auto _ : state) benchmark::DoNotOptimize(board.DetectPossibleSwaps());
}
BENCHMARK(BM_DetectPossibleSwaps)->ArgName("busy")->Arg(0)->Arg(1);

// One call per iteration, cycling through every cell of the board.
void BM_HasMatch(benchmark::State& state) {
    const GameBoard& board = SceneWith(static_cast<int>(state.range(0))).board();
    int cell = 0;
    const int cells = board.width() * board.height();
    for (auto _ : state) {
        // Column is the remainder and row the quotient: on a board 9 wide, cell 10 is column 1,
        // row 1.
        benchmark::DoNotOptimize(board.HasMatch(cell % board.width(), cell / board.width()));
        // After the last cell, 80 on a 9 x 9 board, the count returns to 0 and stays on the board.
        if (++cell == cells) cell = 0;
    }
}
BENCHMARK(BM_HasMatch)->ArgName("busy")->Arg(0)->Arg(1);

}  // namespace
