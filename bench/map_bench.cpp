#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/CoreTemplates.h"
#include "core/Transition.h"
#include "game/GameModule.h"
#include "game/common/StoredFormats.h"
#include "game/popups/SpinWheelPopup.h"
#include "game/scenes/LevelScene.h"
#include "platform/engine/Clock.h"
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

namespace fs = std::filesystem;
using namespace Lumora;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kMapLevels = 100;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The game's resources with a level folder of 100 levels (the shipped ones, repeated), so the map
// holds 100 buttons. Made once per process in the system's temporary folder.
const std::string& MapFixtureRoot() {
    static const std::string root = [] {
        const fs::path dir = fs::temp_directory_path() / ("lumora-map-bench-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "Levels");
        const fs::path shipped = LUMORA_SOURCE_DIR "/resources";
        for (const auto& entry : fs::directory_iterator(shipped)) {
            if (entry.path().filename() != "Levels")
                fs::create_symlink(entry.path(), dir / entry.path().filename());
        }
        for (int level = 1; level <= kMapLevels; ++level) {
            const int source = (level - 1) % 10 + 1;
            fs::copy_file(shipped / "Levels" / (std::to_string(source) + ".json"),
                          dir / "Levels" / (std::to_string(level) + ".json"));
        }
        return dir.string();
    }();
    return root;
}

// A headless game at 540 x 960 drawing on the software surface, with a mid-game player's store.
struct MapRun {
    MapRun() {
        Engine::Resources::SetRoot(MapFixtureRoot());
        Engine::Screen::SetSize(kWidth, kHeight);
        Engine::Store::Use(&store);
        store.SetInt("next_level", 60);
        for (int level = 1; level < 60; ++level)
            store.SetInt("level_stars_" + std::to_string(level), level % 3 + 1);
        // Today's daily bonus was given, so no popup covers the map.
        store.SetString("date_last_played", Game::Common::StoredFormats::WriteDayText(Engine::Clock::Now()));
        host = std::make_unique<Platform::HeadlessHost>();
        Core::RegisterCoreTemplates();
        Game::RegisterGameModule(host->engine());
        host->engine().RegisterScene("Empty", [] {});
        target = Platform::OffscreenTarget::Create(kWidth, kHeight);
    }
    ~MapRun() {
        host.reset();
        Engine::Store::Use(nullptr);
        Engine::Input::SetFrame({});
        Engine::Resources::SetRoot(LUMORA_SOURCE_DIR "/resources");
    }
    // One frame as the program runs it: update, then build and draw the picture.
    void Frame() {
        host->Step();
        Engine::BuildDrawList(list);
        target->Draw(list);
    }

    Platform::SdlLibraries sdl{false};
    Engine::MemoryStore store;
    std::unique_ptr<Platform::HeadlessHost> host;
    std::unique_ptr<Platform::OffscreenTarget> target;
    Engine::DrawList list;
};

// From the scene load to its first drawn frame, with no picture of the map prepared before.
void BM_MapSceneLoad(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<MapRun>();
        state.ResumeTiming();
        run->host->engine().LoadSceneNow("LevelScene");
        run->Frame();
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MapSceneLoad)->Unit(benchmark::kMillisecond)->Iterations(10);

// The pointer of a scripted session: where it is and whether it is down, frame by frame.
struct ScriptedPointer {
    Engine::InputFrame At(int frame) const {
        Engine::InputFrame input;
        input.pointerPosition = {270, 700};
        // Three upward flings, two downward ones, then the wheel both ways; each drag lasts 12 frames.
        const int flings[] = {90, 190, 290, 380, 450};
        for (std::size_t i = 0; i < std::size(flings); ++i) {
            const int start = flings[i];
            if (frame < start || frame > start + 12) continue;
            const float direction = i < 3 ? -1.0f : 1.0f;
            const float t = static_cast<float>(frame - start) / 12;
            input.pointerPosition = {270, 480 - direction * 300 + direction * 600 * t};
            input.pointerDown = frame == start;
            input.pointerUp = frame == start + 12;
            input.pointerHeld = !input.pointerUp;
        }
        if (frame >= 520 && frame < 560 && frame % 4 == 0) input.wheel = 1;
        if (frame >= 560 && frame < 590 && frame % 5 == 0) input.wheel = -1.5f;
        return input;
    }
};

// Ten seconds at 60 frames a second: the map fades in from another scene, is flung up and down and
// scrolled with the wheel. Counters: update + render per frame.
void BM_MapFling(benchmark::State& state) {
    std::vector<double> frames;
    for (auto _ : state) {
        MapRun run;
        run.host->engine().LoadSceneNow("Empty");
        run.Frame();
        Core::Transition::LoadLevel("LevelScene", 1.0f, Engine::Color::Black());
        const ScriptedPointer pointer;
        frames.clear();
        for (int frame = 0; frame < 600; ++frame) {
            run.host->QueueInput(pointer.At(frame));
            const auto start = Clock::now();
            run.Frame();
            frames.push_back(MillisecondsSince(start));
        }
    }
    std::sort(frames.begin(), frames.end());
    const auto at = [&](double p) {
        const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(frames.size())));
        return frames[std::clamp<std::size_t>(rank, 1, frames.size()) - 1];
    };
    state.counters["median_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = frames.back();
}
// The prize wheel over the map through one whole spin: 760 units of wheel with its eight prizes turning
// every frame. Counters: update + render per frame.
void BM_SpinWheelTurn(benchmark::State& state) {
    std::vector<double> frames;
    for (auto _ : state) {
        MapRun run;
        run.host->engine().LoadSceneNow("LevelScene");
        for (int frame = 0; frame < 30; ++frame) run.Frame();
        Game::Scenes::LevelScene::instance->OnSpinWheelButtonPressed();
        for (int frame = 0; frame < 30; ++frame) run.Frame();
        Game::Popups::SpinWheelPopup::instance->OnSpinButtonPressed();
        frames.clear();
        const int spinFrames = static_cast<int>(Game::Popups::SpinWheel::kSpinTime * 60);
        for (int frame = 0; frame < spinFrames; ++frame) {
            const auto start = Clock::now();
            run.Frame();
            frames.push_back(MillisecondsSince(start));
        }
    }
    std::sort(frames.begin(), frames.end());
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["p99_ms"] = frames[frames.size() * 99 / 100];
}
BENCHMARK(BM_SpinWheelTurn)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

BENCHMARK(BM_MapFling)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
