#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "tools/sim/MoveList.h"
#include "tools/sim/SimOptions.h"

namespace Lumora::Platform {
class HeadlessHost;
}
namespace Lumora::Game::Common {
class GameBoard;
}
namespace Lumora::Game::Scenes {
class GameScene;
}

namespace Lumora::Tools::Sim {

// What the board made of a move: a matching swap, a combo, a swap refused there and back, or nothing
// (a busy or finished board, a piece that cannot be picked, cells that are not neighbours). A booster
// is used, refused for want of stock (its button opens the shop), or ignored when it applied nothing.
enum class MoveOutcome { Match, Combo, Refused, Ignored, Used };

std::string_view ToString(MoveOutcome outcome);
// The move ran on the board, which then settled: a match, a combo or a used booster.
bool SettlesBoard(MoveOutcome outcome);

struct PlayedMove {
    SimAction action;
    MoveOutcome outcome = MoveOutcome::Ignored;
};

// What an idle wait ended with.
struct IdleResult {
    // The cells of the hint shown at its end.
    std::vector<Cell> hint;
    // The board was made anew during the wait.
    bool regenerated = false;
};

// Plays moves and boosters on a level scene as touches through the host, one frame each for the
// press, the drag and the release, then runs time until the board is at rest. Boosters are armed on
// their buttons and their touches go through the scene, as in the game.
class MovePlayer {
public:
    // Longest a move may keep the board busy before it counts as never coming to rest.
    static constexpr double kMaxSettleSeconds = 600;

    MovePlayer(Platform::HeadlessHost& host, Game::Common::GameBoard& board, Game::Scenes::GameScene& scene);

    // Why the action cannot be played on this board (a cell outside it); empty when it can.
    std::string CheckCells(const SimAction& action) const;
    // Plays the move and runs until `stop`. False when the board did not come to rest in time.
    bool Play(const CellMove& move, StopAfter stop, PlayedMove& played);
    // Presses the booster's button, then taps the action's cell (a tap booster) or drags its move (the
    // switch), and runs until the board is at rest. A booster the tap left armed is put away.
    bool PlayBooster(const SimAction& action, PlayedMove& played);
    // Runs `seconds` of game time without a touch.
    bool Idle(double seconds, IdleResult& result);
    // The board, its end routing included, has nothing left under way.
    bool AtRest() const;
    // Runs until the board is at rest, giving a board without a swap the idle wait that regenerates it.
    // False when it did not come to rest in time.
    bool WaitUntilAtRest() { return RunUntilAtRest(); }
    // Regenerations seen so far while this player ran the board.
    int regenerations() const { return regenerations_; }
    // The effect names the last move played, in order.
    const std::vector<std::string>& sounds() const { return sounds_; }

private:
    void Touch(const CellMove& move);
    void Press(const Cell& cell);
    void Release();
    Engine::Vec2 ScreenPosition(const Cell& cell) const;
    bool RunUntilAtRest();
    // Runs until at rest and counts the regenerations shown meanwhile.
    bool RunUntilAtRestNoting();
    void TakeSounds();
    // Whether the regeneration's popup is open; counts each popup once.
    bool RegenerationShown();

    Platform::HeadlessHost& host_;
    Game::Common::GameBoard& board_;
    Game::Scenes::GameScene& scene_;
    std::vector<std::string> sounds_;
    int regenerations_ = 0;
    Engine::HandleId lastRegenerationPopup_;
};

}  // namespace Lumora::Tools::Sim
