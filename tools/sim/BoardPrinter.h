#pragma once

#include <string>

namespace Lumora::Game::Common {
class GameBoard;
}

namespace Lumora::Tools::Sim {

// "score S limit L", then one line per row from the top.
std::string PrintBoardText(const Game::Common::GameBoard& board);
// One JSON object on one line: the board, its state, the possible swaps and the matches of one pass.
std::string PrintBoardJson(const Game::Common::GameBoard& board);

}  // namespace Lumora::Tools::Sim
