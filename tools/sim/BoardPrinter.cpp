#include "tools/sim/BoardPrinter.h"

#include <nlohmann/json.hpp>

#include "game/common/BoardNotation.h"
#include "game/common/GameBoard.h"

namespace Lumora::Tools::Sim {

namespace {

using Game::Common::CellCode;
using Game::Common::GameBoard;
using Game::Common::Tile;

nlohmann::ordered_json CellPosition(const GameBoard& board, const Tile* tile) {
    const int index = board.grid().IndexOf(tile);
    if (index < 0) return nullptr;
    return {index % board.width(), index / board.width()};
}

}  // namespace

std::string PrintBoardText(const GameBoard& board) {
    std::string text = "score " + std::to_string(board.gameState.score) + " limit " +
                       std::to_string(board.currentLimit) + "\n";
    for (const std::string& row : Game::Common::BoardRows(board)) text += row + '\n';
    return text;
}

std::string PrintBoardJson(const GameBoard& board) {
    nlohmann::ordered_json out;
    out["width"] = board.width();
    out["height"] = board.height();
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (int y = 0; y < board.height(); ++y) {
        nlohmann::ordered_json row = nlohmann::ordered_json::array();
        for (int x = 0; x < board.width(); ++x) row.push_back(CellCode(board, x, y));
        rows.push_back(std::move(row));
    }
    out["cells"] = std::move(rows);
    out["score"] = board.gameState.score;
    out["limitType"] = std::string(Game::Common::ToString(board.level.limitType));
    out["limit"] = board.currentLimit;
    nlohmann::ordered_json swaps = nlohmann::ordered_json::array();
    for (const GameBoard::Swap& swap : board.possibleSwaps) {
        swaps.push_back({CellPosition(board, swap.tileA.get()), CellPosition(board, swap.tileB.get())});
    }
    out["possibleSwaps"] = std::move(swaps);
    nlohmann::ordered_json matches = nlohmann::ordered_json::array();
    for (const Game::Common::Match& match : board.DetectPassMatches()) {
        nlohmann::ordered_json cells = nlohmann::ordered_json::array();
        for (const auto& tile : match.tiles) cells.push_back(CellPosition(board, tile.get()));
        matches.push_back(
            {{"type", std::string(Game::Common::ToString(match.type))}, {"cells", std::move(cells)}});
    }
    out["matches"] = std::move(matches);
    return out.dump() + "\n";
}

}  // namespace Lumora::Tools::Sim
