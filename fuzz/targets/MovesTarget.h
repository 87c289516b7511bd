#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/targets/FuzzScratch.h"
#include "fuzz/targets/FuzzTarget.h"
#include "fuzz/targets/MovesInput.h"
#include "game/common/BoardInvariants.h"
#include "game/common/GameBoard.h"
#include "game/scenes/GameScene.h"
#include "platform/engine/MemoryStore.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Store.h"
#include "platform/headless/HeadlessHost.h"
#include "tools/sim/MovePlayer.h"
#include "tools/sim/SimLevelScene.h"

// Moves, boosters, switches and idle waits on any board a level can lay out, played as the simulator
// plays them: no crash, no sanitizer report, the board comes to rest after every action, and once it
// has settled the rules of a board at rest hold after every action.
namespace Lumora::Fuzz {

namespace MovesDetail {

// The game's own configuration, from the source tree's resources, for as long as it lives.
class GameResources {
public:
    GameResources() : previous_(Engine::Resources::Root()) {
        Engine::Resources::SetRoot(std::string(LUMORA_SOURCE_DIR) + "/resources");
    }
    ~GameResources() { Engine::Resources::SetRoot(previous_); }
    GameResources(const GameResources&) = delete;
    GameResources& operator=(const GameResources&) = delete;

private:
    std::string previous_;
};

// A fresh store in memory, so no input sees another's progress or stock.
class FreshStore {
public:
    FreshStore() { Engine::Store::Use(&store_); }
    ~FreshStore() { Engine::Store::Use(nullptr); }
    FreshStore(const FreshStore&) = delete;
    FreshStore& operator=(const FreshStore&) = delete;

private:
    Engine::MemoryStore store_;
};

inline void RequireBoardRules(const Game::Common::GameBoard& board, const std::string& when) {
    const std::vector<std::string> broken = Game::Common::CheckBoardInvariants(board);
    Require(broken.empty(), broken.empty() ? std::string() : when + ": " + broken.front());
}

inline std::string Describe(std::size_t index, const Tools::Sim::SimAction& action) {
    using Kind = Tools::Sim::SimAction::Kind;
    const std::string number = "action " + std::to_string(index + 1);
    switch (action.kind) {
        case Kind::Move:
            return number + " (move " + Tools::Sim::ToString(action.move) + ")";
        case Kind::Booster:
            return number + " (" + std::string(Game::Common::ToString(action.booster)) + " at " +
                   Tools::Sim::ToString(action.move.from) + ")";
        case Kind::Switch:
            return number + " (switch " + Tools::Sim::ToString(action.move) + ")";
        case Kind::Idle:
            break;
    }
    return number + " (idle " + std::to_string(action.idleSeconds) + " s)";
}

// The action as played: a pick among the board's possible swaps becomes the drag of that swap.
inline Tools::Sim::SimAction Resolve(const Moves::FuzzAction& fuzzed, const Game::Common::GameBoard& board) {
    if (!fuzzed.possibleSwap || board.possibleSwaps.empty()) return fuzzed.action;
    const std::uint8_t pick = *fuzzed.possibleSwap;
    const Game::Common::GameBoard::Swap& swap = board.possibleSwaps[(pick >> 1) % board.possibleSwaps.size()];
    const int a = board.grid().IndexOf(swap.tileA.get());
    const int b = board.grid().IndexOf(swap.tileB.get());
    if (a < 0 || b < 0) return fuzzed.action;
    Tools::Sim::SimAction action;
    action.move = {{a % board.width(), a / board.width()}, {b % board.width(), b / board.width()}};
    if ((pick & 1) != 0) std::swap(action.move.from, action.move.to);
    return action;
}

}  // namespace MovesDetail

inline FuzzOutcome FuzzMoves(const std::uint8_t* data, std::size_t size) {
    using namespace MovesDetail;
    using Tools::Sim::SimAction;
    const QuietLog quiet;
    const GameResources resources;
    const FreshStore store;
    const Moves::MovesInput input = Moves::DecodeMovesInput(data, size);
    const ScratchFolder folder("lumora-fuzz-moves");
    Tools::Sim::SimOptions options;
    options.levelFile = (folder.Path() / "level.json").string();
    WriteBytes(options.levelFile, input.levelJson);
    options.seed = input.seed;
    options.stock = input.stock;

    Platform::HeadlessHost host;
    const Tools::Sim::SimLevelScene scene = Tools::Sim::SetUpSimLevelScene(host, options);
    Game::Common::GameBoard& board = *scene.assembly.board;
    Require(scene.loaded, "a decoded level loads: " + board.loadError);
    if (input.startsFull) RequireBoardRules(board, "the board as laid out");

    Tools::Sim::MovePlayer player(host, board, *scene.assembly.gameScene);
    scene.assembly.gameScene->StartGame();
    // A board laid out with bare cells holds the rules only once pieces have fallen into them.
    bool settled = input.startsFull;
    for (std::size_t i = 0; i < input.actions.size(); ++i) {
        const SimAction action = Resolve(input.actions[i], board);
        Require(player.CheckCells(action).empty(), "a decoded action stays on the board");
        Tools::Sim::PlayedMove played;
        Tools::Sim::IdleResult idle;
        bool rested = false;
        if (action.kind == SimAction::Kind::Idle) {
            rested = player.Idle(action.idleSeconds, idle);
        } else if (action.kind == SimAction::Kind::Move) {
            rested = player.Play(action.move, Tools::Sim::StopAfter::Settle, played);
        } else {
            rested = player.PlayBooster(action, played);
        }
        Require(rested, "the board comes to rest after " + Describe(i, action));
        settled = settled || Tools::Sim::SettlesBoard(played.outcome);
        if (settled) RequireBoardRules(board, "after " + Describe(i, action));
    }
    return FuzzOutcome::Accepted;
}

}  // namespace Lumora::Fuzz
