#pragma once

#include <array>
#include <span>
#include <string_view>

#include "game/common/LevelEnums.h"

namespace Lumora::Engine {
class GameObject;
}
namespace Lumora::Game::Common {
class GameBoard;
class TilePool;
}  // namespace Lumora::Game::Common

namespace Lumora::Tutorials {

// Which pool of the board a tutorial piece comes from.
enum class HelpPool { Candy, Wrapped, ColorBomb };

// One pooled piece: the copy at `index` of its pool's list of created objects.
struct HelpPiece {
    HelpPool pool = HelpPool::Candy;
    Game::Common::CandyColor color = Game::Common::CandyColor::Blue;
    int index = 0;
};

// A rectangle of board cells, column x and row y from the top-left.
struct CellRect {
    int x = 0;
    int y = 0;
    int width = 1;
    int height = 1;

    bool Contains(int cx, int cy) const { return cx >= x && cx < x + width && cy >= y && cy < y + height; }
};

// One step: the two pieces that make the taught move, the cells the mask leaves open (the move and
// the line it makes) and the word the dialogue box shows.
struct HelpStep {
    HelpPiece first;
    HelpPiece second;
    CellRect cutout;
    std::string_view wordId;
};

// The tutorial of one level: its steps, the closing word and how long after the last step the closing
// box opens.
struct HelpTable {
    int level = 0;
    std::span<const HelpStep> steps;
    std::string_view closingWordId;
    double finalWait = 1;
};

// The tutorials of levels 1 to 4; null for any other level.
const HelpTable* HelpTableFor(int level);

// The piece's object, or null when the pool has not made that many copies.
Engine::GameObject* PooledPiece(const Game::Common::TilePool& pools, const HelpPiece& piece);

// The step's two pieces stand side by side on the board and swapping them makes a match or a combo.
// Random refills between steps may in rare cases spoil a later step; such a step is not shown, so the
// board is never held with no move left to make.
bool IsPlayable(const Game::Common::GameBoard& board, const Game::Common::TilePool& pools,
                const HelpStep& step);

}  // namespace Lumora::Tutorials
