#pragma once

#include <string>
#include <string_view>
#include <vector>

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
// (a busy or finished board, a piece that cannot be picked, cells that are not neighbours).
enum class MoveOutcome { Match, Combo, Refused, Ignored };

std::string_view ToString(MoveOutcome outcome);

struct PlayedMove {
    CellMove move;
    MoveOutcome outcome = MoveOutcome::Ignored;
};

// Plays moves on a level scene as touches through the host, one frame each for the press, the drag
// and the release, then runs time until the board is at rest.
class MovePlayer {
public:
    // Longest a move may keep the board busy before it counts as never coming to rest.
    static constexpr double kMaxSettleSeconds = 600;

    MovePlayer(Platform::HeadlessHost& host, Game::Common::GameBoard& board, Game::Scenes::GameScene& scene);

    // Why the move cannot be played on this board (a cell outside it); empty when it can.
    std::string CheckCells(const CellMove& move) const;
    // Plays the move and runs until `stop`. False when the board did not come to rest in time.
    bool Play(const CellMove& move, StopAfter stop, PlayedMove& played);
    // The board, its end routing included, has nothing left under way.
    bool AtRest() const;
    // The effect names the last move played, in order.
    const std::vector<std::string>& sounds() const { return sounds_; }

private:
    void Touch(const CellMove& move);
    bool RunUntilAtRest();

    Platform::HeadlessHost& host_;
    Game::Common::GameBoard& board_;
    Game::Scenes::GameScene& scene_;
    std::vector<std::string> sounds_;
};

}  // namespace Lumora::Tools::Sim
