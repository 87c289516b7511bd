#pragma once

#include <string>
#include <vector>

namespace Lumora::Game::Common {

class GameBoard;

// The board in short text, as tools print it and tests write fixtures. A cell is its piece: R G B O P Y
// for candies, with h or v for horizontal or vertical striped and w for wrapped ("Rh", "Bw"), "*" the
// colour bomb, M marshmallow, C chocolate, U unbreakable, c cherry, m watermelon, "." no piece, "#" a
// hole; then "/" and the element when the cell has one: H honey, I ice, s weak syrup, S strong syrup.
std::string CellCode(const GameBoard& board, int x, int y);
// One line per row from the top, cells separated by one blank.
std::vector<std::string> BoardRows(const GameBoard& board);

}  // namespace Lumora::Game::Common
