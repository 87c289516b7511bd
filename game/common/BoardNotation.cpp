/*
 * Writes a board as text by reading each cell's piece and element and joining their letters. The
 * piece part comes from the piece's kind and, where needed, its concrete class; the element part
 * comes from the level's own tile data. BoardRows builds its lines from CellCode, so both give the
 * same codes.
 */
#include "game/common/BoardNotation.h"

#include <array>

#include "game/common/Candy.h"
#include "game/common/Collectable.h"
#include "game/common/GameBoard.h"
#include "game/common/SpecialBlock.h"
#include "game/common/StripedCandy.h"

namespace Lumora::Game::Common {

namespace {

char ColorLetter(CandyColor color) {
    switch (color) {
        case CandyColor::Blue:
            return 'B';
        case CandyColor::Green:
            return 'G';
        case CandyColor::Orange:
            return 'O';
        case CandyColor::Purple:
            return 'P';
        case CandyColor::Red:
            return 'R';
        case CandyColor::Yellow:
            return 'Y';
    }
    // Reached only by a value that is none of the named colours; it keeps the text readable
    // instead of leaving the cell without a letter.
    return '?';
}

// A cell code has at most four characters: "Rh/S".
class CodeText {
public:
    void Add(char c) {
        // Characters past the fourth are dropped silently, so a longer code needs a larger array.
        if (size_ < text_.size()) text_[size_++] = c;
    }
    // The array has no closing zero when full, so the length is passed along.
    std::string str() const { return std::string(text_.data(), size_); }

private:
    std::array<char, 4> text_{};
    std::size_t size_ = 0;
};

char BlockLetter(SpecialBlockType type) {
    switch (type) {
        case SpecialBlockType::Marshmallow:
            return 'M';
        case SpecialBlockType::Chocolate:
            return 'C';
        case SpecialBlockType::Unbreakable:
            return 'U';
    }
    return '?';
}

void AddPieceCode(CodeText& code, const Tile& tile) {
    switch (tile.kind()) {
        case PieceKind::Candy:
            // The colour is read without a test: a piece of this kind must have one. The same
            // holds for wrapped candies.
            code.Add(ColorLetter(*tile.candyColor()));
            return;
        case PieceKind::StripedCandy: {
            // The cast is unchecked and relies on kind() naming the real class, as do the casts
            // for blocks and collectables below.
            const auto& striped = static_cast<const StripedCandy&>(tile);
            code.Add(ColorLetter(striped.color));
            code.Add(striped.direction == StripeDirection::Horizontal ? 'h' : 'v');
            return;
        }
        case PieceKind::WrappedCandy:
            code.Add(ColorLetter(*tile.candyColor()));
            code.Add('w');
            return;
        case PieceKind::ColorBomb:
            code.Add('*');
            return;
        case PieceKind::SpecialBlock:
            code.Add(BlockLetter(static_cast<const SpecialBlock&>(tile).type));
            return;
        case PieceKind::Collectable:
            code.Add(static_cast<const Collectable&>(tile).type == CollectableType::Cherry ? 'c' : 'm');
            return;
    }
}

// Nothing for a cell without an element.
char ElementLetter(ElementType element) {
    switch (element) {
        case ElementType::Honey:
            return 'H';
        case ElementType::Ice:
            return 'I';
        case ElementType::Syrup1:
            return 's';
        case ElementType::Syrup2:
            return 'S';
        case ElementType::None:
            break;
    }
    // Zero doubles as "no element", which lets CellCode skip the slash with a plain truth test.
    return 0;
}

}  // namespace

std::string CellCode(const GameBoard& board, int x, int y) {
    CodeText code;
    if (const Tile* tile = board.GetTile(x, y)) {
        AddPieceCode(code, *tile);
    } else {
        // Only a cell without a piece gets here, so a piece standing on a hole would show as the
        // piece.
        code.Add(board.IsHole(x, y) ? '#' : '.');
    }
    // Level tiles may be null, which counts as no element. The element is added whatever the first
    // part was: a horizontal striped red candy on strong syrup gives "Rh/S", an empty cell with
    // honey "./H".
    const auto& entry = board.level.tiles[static_cast<std::size_t>(board.grid().CellIndex(x, y))];
    if (const char element = entry ? ElementLetter(entry->elementType) : 0) {
        code.Add('/');
        code.Add(element);
    }
    return code.str();
}

std::vector<std::string> BoardRows(const GameBoard& board) {
    std::vector<std::string> rows;
    for (int y = 0; y < board.height(); ++y) {
        std::string row;
        for (int x = 0; x < board.width(); ++x) {
            // The blank goes before each cell but the first, so a row has none at its end: three
            // plain candies may read "R G B".
            if (x > 0) row += ' ';
            row += CellCode(board, x, y);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace Lumora::Game::Common
