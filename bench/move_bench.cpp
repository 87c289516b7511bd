#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "core/CoreTemplates.h"
#include "game/common/BoardTemplates.h"
#include "game/common/GameBoard.h"
#include "game/scenes/BoardAssembly.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/MemoryStore.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Store.h"
#include "platform/headless/HeadlessHost.h"

namespace {

using namespace Lumora;
using Game::Common::GameBoard;

// Hands each frame's touch to the board, as the level scene does during play.
class BoardInputDriver : public Engine::Behaviour {
public:
    Engine::Ref<GameBoard> board;

protected:
    void Update() override {
        if (GameBoard* target = board.get()) target->HandleInput();
    }
};

// A 9 x 9 level of random candies of six colours that never ends: the board is all there is to time.
std::string WriteEndlessLevel() {
    nlohmann::json tiles = nlohmann::json::array();
    for (int i = 0; i < 81; ++i)
        tiles.push_back({{"$type", "Lumora.Game.Common.CandyTile"}, {"type", "RandomCandy"}});
    const nlohmann::json level = {
        {"id", 1},
        {"width", 9},
        {"height", 9},
        {"tiles", tiles},
        {"limitType", "Moves"},
        {"limit", 1000000000},
        {"goals", {{{"$type", "Lumora.Game.Common.ReachScoreGoal"}, {"score", 2000000000}}}},
        {"availableColors", {"Blue", "Green", "Orange", "Purple", "Red", "Yellow"}},
        {"score1", 1000},
        {"score2", 2000},
        {"score3", 3000},
    };
    const std::string path =
        (std::filesystem::temp_directory_path() / ("lumora_move_bench_" + std::to_string(getpid()) + ".json"))
            .string();
    std::ofstream(path, std::ios::binary) << level.dump();
    return path;
}

// A level scene with its sound manager, the board taking touches every frame, and a headless host that
// takes quiet frames at once.
class MoveScene {
public:
    MoveScene() : previousRoot_(Engine::Resources::Root()), levelFile_(WriteEndlessLevel()) {
        Engine::Resources::SetRoot(std::string(LUMORA_SOURCE_DIR) + "/resources");
        Engine::Log::SetSink([](Engine::LogLevel, std::string_view) {});
        Engine::Store::Use(&store_);
        Engine::Random::InitState(1);
        host_.SetSkipQuietFrames(true);
        Game::Common::RegisterBoardTemplates(host_.engine());
        Core::RegisterCoreTemplates();
        Core::CreateAudioManagers();
        parts_ = Game::Scenes::BuildBoardAssembly();
        board().InitializeObjectPools();
        Engine::CreateGameObject("InputDriver").AddComponent<BoardInputDriver>().board = &board();
        board().levelFile = levelFile_;
        loaded_ = board().LoadLevel();
        host_.engine().AddSystem(Engine::FramePhase::BeforeUpdate, [this](double, double) { ++frames_; });
        host_.Step();
    }
    ~MoveScene() {
        std::remove(levelFile_.c_str());
        Engine::Store::Use(nullptr);
        Engine::Log::SetSink({});
        Engine::Resources::SetRoot(previousRoot_);
    }
    MoveScene(const MoveScene&) = delete;
    MoveScene& operator=(const MoveScene&) = delete;

    GameBoard& board() { return *parts_.board; }
    bool loaded() const { return loaded_; }

    // One player move through the touch input, then frames until the board rests. False when the board
    // offers no swap; the level is then laid out afresh.
    bool PlayMove() {
        if (board().possibleSwaps.empty()) {
            board().ResetLevelData();
            return false;
        }
        const auto& swaps = board().possibleSwaps;
        const GameBoard::Swap swap =
            swaps[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(swaps.size())))];
        Pointer(*swap.tileA, true, false);
        Pointer(*swap.tileB, false, false);
        Pointer(*swap.tileB, false, true);
        ++moves_;
        return host_.RunUntil(
            [this] {
                const GameBoard& b = board();
                return !b.inputLocked && !b.currentlySwapping && b.settlingRoutines() == 0;
            },
            60);
    }

    std::uint64_t moves() const { return moves_; }
    std::uint64_t frames() const { return frames_; }
    double simulatedSeconds() const { return host_.elapsed(); }

private:
    void Pointer(const Game::Common::Tile& over, bool down, bool up) {
        Engine::InputFrame frame;
        frame.pointerDown = down;
        frame.pointerUp = up;
        frame.pointerHeld = !up;
        frame.pointerPosition = Engine::Camera::main()->WorldToScreenPoint(over.transform().position());
        host_.QueueInput(frame);
        host_.Step();
    }

    std::string previousRoot_;
    std::string levelFile_;
    Engine::MemoryStore store_;
    Platform::HeadlessHost host_;
    Game::Scenes::BoardAssembly parts_;
    bool loaded_ = false;
    std::uint64_t moves_ = 0;
    std::uint64_t frames_ = 0;
};

// A full player move on a 9 x 9 board: the drag through the touch input, the swap, every cascade, the
// falls and refills, played at 60 Hz (quiet frames taken at once) until the board rests.
void BM_PlayMove(benchmark::State& state) {
    MoveScene scene;
    if (!scene.loaded()) {
        state.SkipWithError(scene.board().loadError.c_str());
        return;
    }
    for (auto _ : state) scene.PlayMove();
    const auto moves = static_cast<double>(scene.moves());
    state.counters["simulated_s/move"] = scene.simulatedSeconds() / moves;
    state.counters["engine_frames/move"] = static_cast<double>(scene.frames()) / moves;
}
BENCHMARK(BM_PlayMove)->Unit(benchmark::kMicrosecond);

}  // namespace
