#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/CoreTemplates.h"
#include "game/GameModule.h"
#include "game/common/GameBoard.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/MemoryStore.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Store.h"
#include "platform/engine/ui/DrawList.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/sdl/OffscreenTarget.h"
#include "platform/sdl/SdlLibraries.h"

namespace {

using namespace Lumora;
using Clock = std::chrono::steady_clock;
using Game::Common::GameBoard;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kFramesPerSecond = 60;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A headless game at 540 x 960 drawing on the software surface, level 2 (9 x 9, two collection goals)
// chosen as if picked on the map.
struct PlayRun {
    PlayRun() {
        Engine::Resources::SetRoot(LUMORA_SOURCE_DIR "/resources");
        Engine::Screen::SetSize(kWidth, kHeight);
        Engine::Store::Use(&store);
        host = std::make_unique<Platform::HeadlessHost>();
        Core::RegisterCoreTemplates();
        Game::RegisterGameModule(host->engine());
        std::string error;
        if (!Game::ChooseLevel("2", error)) std::abort();
        target = Platform::OffscreenTarget::Create(kWidth, kHeight);
    }
    ~PlayRun() {
        host.reset();
        Engine::Store::Use(nullptr);
        Engine::Input::SetFrame({});
    }
    // One frame as the program runs it: update, then build and draw the picture. True when the
    // picture changed.
    bool Frame() {
        host->Step();
        Engine::BuildDrawList(list);
        return target->Draw(list);
    }
    bool Quiet() const {
        const GameBoard* board = GameBoard::instance.get();
        return board && !board->inputLocked && !board->currentlySwapping && board->settlingRoutines() == 0;
    }
    // The screen position of a cell's centre.
    Engine::Vec2 CellOnScreen(int index) const {
        const GameBoard& board = *GameBoard::instance;
        return Engine::Camera::main()->WorldToScreenPoint(
            board.tilePositions.at(static_cast<std::size_t>(index)));
    }

    Platform::SdlLibraries sdl{false};
    Engine::MemoryStore store;
    std::unique_ptr<Platform::HeadlessHost> host;
    std::unique_ptr<Platform::OffscreenTarget> target;
    Engine::DrawList list;
};

Engine::InputFrame Touch(Engine::Vec2 at, bool down, bool held, bool up) {
    Engine::InputFrame input;
    input.pointerPosition = at;
    input.pointerDown = down;
    input.pointerHeld = held;
    input.pointerUp = up;
    return input;
}

// From the load of the level scene to its first drawn frame: the board laid out, the HUD built.
void BM_PlaySceneLoad(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<PlayRun>();
        state.ResumeTiming();
        run->host->engine().LoadSceneNow("GameScene");
        run->Frame();
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlaySceneLoad)->Unit(benchmark::kMillisecond)->Iterations(10);

// Thirty seconds of play at 60 frames a second from the level's first frame: the goals popup is
// tapped away, then whenever the board rests the first swap it offers is played, so the board spends
// the run in falls, cascades and their effects. Counters: update + render per frame.
void BM_PlayCascade(benchmark::State& state) {
    std::vector<double> frames;
    int moves = 0;
    for (auto _ : state) {
        PlayRun run;
        frames.clear();
        moves = 0;
        const auto timed = [&] {
            const auto start = Clock::now();
            run.Frame();
            frames.push_back(MillisecondsSince(start));
        };
        const auto start = Clock::now();
        run.host->engine().LoadSceneNow("GameScene");
        run.Frame();
        frames.push_back(MillisecondsSince(start));
        // The goals popup takes a tap anywhere.
        run.host->QueueInput(Touch({270, 850}, true, true, false));
        timed();
        run.host->QueueInput(Touch({270, 850}, false, false, true));
        timed();
        while (frames.size() < 30 * kFramesPerSecond) {
            GameBoard* board = GameBoard::instance.get();
            if (board && run.Quiet() && !board->possibleSwaps.empty() && frames.size() > 30) {
                const GameBoard::Swap swap = board->possibleSwaps.front();
                const int a = board->CellIndexOf(swap.tileA.get());
                const int b = board->CellIndexOf(swap.tileB.get());
                // The list is from the last rest: a piece of it may have left the board since.
                if (a < 0 || b < 0) {
                    timed();
                    continue;
                }
                const Engine::Vec2 from = run.CellOnScreen(a);
                const Engine::Vec2 to = run.CellOnScreen(b);
                run.host->QueueInput(Touch(from, true, true, false));
                timed();
                run.host->QueueInput(Touch(to, false, true, false));
                timed();
                run.host->QueueInput(Touch(to, false, false, true));
                ++moves;
            }
            timed();
        }
    }
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    const auto at = [&](double p) {
        const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(sorted.size())));
        return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
    };
    state.counters["median_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = sorted.back();
    state.counters["first_frame_ms"] = frames.front();
    state.counters["moves"] = moves;
}
BENCHMARK(BM_PlayCascade)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// A resting board between its settle and its idle hint: three seconds in which nothing moves. Counters:
// the frames whose picture was redrawn, and the share of one core the frames took.
void BM_PlayQuietBoard(benchmark::State& state) {
    int redrawn = 0;
    double busyMs = 0;
    constexpr int kQuietFrames = 3 * kFramesPerSecond;
    for (auto _ : state) {
        PlayRun run;
        run.host->engine().LoadSceneNow("GameScene");
        run.Frame();
        run.host->QueueInput(Touch({270, 850}, true, true, false));
        run.Frame();
        run.host->QueueInput(Touch({270, 850}, false, false, true));
        run.Frame();
        // The popup's close and the HUD's star bar settle within a second; the hint comes at five.
        for (int frame = 0; frame < kFramesPerSecond; ++frame) run.Frame();
        redrawn = 0;
        busyMs = 0;
        for (int frame = 0; frame < kQuietFrames; ++frame) {
            const auto start = Clock::now();
            redrawn += run.Frame() ? 1 : 0;
            busyMs += MillisecondsSince(start);
        }
    }
    state.counters["redrawn_frames"] = redrawn;
    state.counters["cpu_percent"] = busyMs / (1000.0 * kQuietFrames / kFramesPerSecond) * 100.0;
}
BENCHMARK(BM_PlayQuietBoard)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
