// The rules engine on its own: this program links the rules library and the headless backend and
// nothing of the screens, sets a shipped level up, and plays moves through the board's own touch
// handling. It failing to link means the rules reach into screen code again.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "game/common/BoardTemplates.h"
#include "game/common/FxPool.h"
#include "game/common/GameBoard.h"
#include "game/common/TilePool.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/MemoryStore.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Store.h"
#include "platform/headless/HeadlessHost.h"

namespace {

using Lumora::Game::Common::GameBoard;
namespace Engine = Lumora::Engine;

// Hands each frame's touch to the board, as a level scene would.
class TouchToBoard : public Engine::Behaviour {
public:
    Engine::Ref<GameBoard> board;

protected:
    void Update() override {
        if (GameBoard* target = board.get()) target->HandleInput();
    }
};

int Fail(const std::string& why) {
    std::fprintf(stderr, "rules alone: %s\n", why.c_str());
    return 1;
}

// Header-only uses of screen code would not show at link time, so the sources are read as well.
std::string ScreenIncludeIn(const std::filesystem::path& folder) {
    const std::regex screenInclude(R"(#include\s+"game/(scenes|ui|popups)/)");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            if (std::regex_search(line, screenInclude)) return entry.path().filename().string() + ": " + line;
        }
    }
    return {};
}

void Queue(Lumora::Platform::HeadlessHost& host, Engine::Vec2 at, bool down, bool held, bool up) {
    Engine::InputFrame frame;
    frame.pointerDown = down;
    frame.pointerHeld = held;
    frame.pointerUp = up;
    frame.pointerPosition = at;
    host.QueueInput(frame);
    host.Step();
}

}  // namespace

int main() {
    const std::string source = LUMORA_SOURCE_DIR;
    if (const std::string leak = ScreenIncludeIn(source + "/game/common"); !leak.empty())
        return Fail("the rules include screen code: " + leak);

    Engine::Resources::SetRoot(source + "/resources");
    Lumora::Platform::HeadlessHost host;
    Engine::MemoryStore store;
    Engine::Store::Use(&store);
    Engine::Random::InitState(7);
    Lumora::Game::Common::RegisterBoardTemplates(host.engine());

    GameBoard* board = nullptr;
    {
        Engine::ConstructionScope scope;
        Engine::CreateGameObject("Main Camera").AddComponent<Engine::Camera>();
        Engine::GameObject* pieces = Engine::Instantiate(Lumora::Game::Common::BoardTemplates::kTilePool);
        Engine::GameObject* effects = Engine::Instantiate(Lumora::Game::Common::BoardTemplates::kFxPool);
        board = &Engine::CreateGameObject("GameBoard").AddComponent<GameBoard>();
        board->tilePool = pieces ? pieces->GetComponent<Lumora::Game::Common::TilePool>() : nullptr;
        board->fxPool = effects ? effects->GetComponent<Lumora::Game::Common::FxPool>() : nullptr;
        board->boardCenter = &Engine::CreateGameObject("BoardCenter");
        board->tileBoardBg = &Engine::CreateGameObject("TileBoardBg");
        Engine::CreateGameObject("Touch").AddComponent<TouchToBoard>().board = board;
    }
    // The objects start on their first frame, before the level is laid out, as in a level scene.
    host.Step();
    int endChecks = 0;
    board->checkEndGame = [&endChecks] { ++endChecks; };
    board->levelNumber = 1;
    board->InitializeObjectPools();
    if (!board->LoadLevel()) return Fail("level 1 did not load: " + board->loadError);
    board->StartGame();
    host.Step();

    const int movesAtStart = board->currentLimit;
    constexpr int kMoves = 3;
    const auto quiet = [board] {
        return !board->inputLocked && !board->currentlySwapping && board->settlingRoutines() == 0;
    };
    for (int move = 0; move < kMoves; ++move) {
        // A swap, its cascades and the settle after them are over well within a few seconds.
        if (move > 0) host.RunFor(3);
        if (!host.RunUntil(quiet, 30)) return Fail("the board never came to rest");
        const auto swaps = board->DetectPossibleSwaps();
        if (swaps.empty()) return Fail("no move on the board");
        const Engine::Camera* camera = Engine::Camera::main();
        const auto cellCentre = [&](const Lumora::Game::Common::TileRef& piece) {
            return camera->WorldToScreenPoint(
                board->tilePositions.at(static_cast<std::size_t>(board->CellIndexOf(piece.get()))));
        };
        const Engine::Vec2 from = cellCentre(swaps[0].tileA);
        const Engine::Vec2 to = cellCentre(swaps[0].tileB);
        Queue(host, from, true, true, false);
        Queue(host, to, false, true, false);
        Queue(host, to, false, false, true);
    }
    host.RunFor(3);
    if (!host.RunUntil(quiet, 30)) return Fail("the board never came to rest after the last move");

    if (board->currentLimit != movesAtStart - kMoves)
        return Fail("moves left " + std::to_string(board->currentLimit) + ", expected " +
                    std::to_string(movesAtStart - kMoves));
    if (board->gameState.score <= 0) return Fail("three matching moves scored nothing");
    if (endChecks < kMoves)
        return Fail("the end of the level was checked only " + std::to_string(endChecks) + " times");
    std::printf("rules alone: %d moves, score %d, %d end checks\n", kMoves, board->gameState.score,
                endChecks);
    Engine::Store::Use(nullptr);
    return 0;
}
