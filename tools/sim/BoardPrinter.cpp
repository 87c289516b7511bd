/*
 * Renders a board and its play state as text, either as a short plain form or as one JSON object.
 * PrintBoardJson builds the object key by key, with the small helpers above it turning pieces,
 * counters, goals and played moves into JSON values. The values are ordered_json, which keeps
 * insertion order, so the order of the statements is the order of the keys in the output. The
 * board and the play state are only read, and both must describe the same moment for the output to
 * agree with itself.
 */
#include "tools/sim/BoardPrinter.h"

#include <map>

#include <nlohmann/json.hpp>

#include "game/common/BoardNotation.h"
#include "game/common/EnumNames.h"
#include "game/common/GameBoard.h"
#include "game/common/Goal.h"

namespace Lumora::Tools::Sim {

namespace {

using Game::Common::CellCode;
using Game::Common::GameBoard;
using Game::Common::Tile;

// The grid index runs row by row, so the remainder is the column and the quotient the row: index
// 19 on a board 8 wide gives [3,2]. A piece the grid does not hold gives null, which keeps its
// slot in the list around it.
nlohmann::ordered_json CellPosition(const GameBoard& board, const Tile* tile) {
    const int index = board.grid().IndexOf(tile);
    if (index < 0) return nullptr;
    return {index % board.width(), index / board.width()};
}

template <class E>
nlohmann::ordered_json CountersByName(const std::map<E, int>& counters) {
    // Starting from object() makes an empty map print as {} rather than null.
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [key, count] : counters) out[std::string(Game::Common::ToString(key))] = count;
    return out;
}

// Each inner pair starts with a string, which is what makes the library read the list as an object
// and not as an array of arrays.
nlohmann::ordered_json Collected(const Game::Common::GameState& state) {
    return {{"collectedCandies", CountersByName(state.collectedCandies)},
            {"collectedElements", CountersByName(state.collectedElements)},
            {"collectedSpecialBlocks", CountersByName(state.collectedSpecialBlocks)},
            {"collectedCollectables", CountersByName(state.collectedCollectables)},
            {"destroyedAllChocolates", state.destroyedAllChocolates}};
}

nlohmann::ordered_json Goals(const GameBoard& board) {
    nlohmann::ordered_json goals = nlohmann::ordered_json::array();
    // Empty goal pointers are skipped, so an entry's place in the output can differ from its index
    // in the level's goals.
    for (const auto& goal : board.level.goals) {
        if (goal)
            goals.push_back({{"text", goal->ToString()}, {"complete", goal->IsComplete(board.gameState)}});
    }
    return goals;
}

nlohmann::ordered_json Position(const Cell& cell) {
    return {cell.x, cell.y};
}

// A booster tap has one cell, under "at"; the other kinds have "from" and "to". A tap on column 3,
// row 2 prints "at":[3,2]. The list starts as array(), so a run without moves prints [].
nlohmann::ordered_json Moves(const std::vector<PlayedMove>& played) {
    nlohmann::ordered_json moves = nlohmann::ordered_json::array();
    for (const PlayedMove& entry : played) {
        const SimAction& action = entry.action;
        nlohmann::ordered_json move;
        if (action.kind == SimAction::Kind::Booster) {
            move["booster"] = std::string(Game::Common::ToString(action.booster));
            move["at"] = Position(action.move.from);
        } else {
            // The switch is a drag like a plain swap, so the booster name is what tells the two
            // apart in the output.
            if (action.kind == SimAction::Kind::Switch) {
                move["booster"] = std::string(Game::Common::ToString(Game::Common::BoosterType::Switch));
            }
            move["from"] = Position(action.move.from);
            move["to"] = Position(action.move.to);
        }
        move["outcome"] = std::string(ToString(entry.outcome));
        moves.push_back(std::move(move));
    }
    return moves;
}

}  // namespace

std::string_view ResultName(Game::Common::LevelOutcome result) {
    using Game::Common::LevelOutcome;
    // There is no default case, so a compiler can warn when an enumerator is added without a name
    // here. Playing leaves the switch and shares the final return.
    switch (result) {
        case LevelOutcome::Won:
            return "won";
        case LevelOutcome::OutOfMoves:
            return "out_of_moves";
        case LevelOutcome::OutOfTime:
            return "out_of_time";
        case LevelOutcome::Playing:
            break;
    }
    return "playing";
}

std::string PrintBoardText(const GameBoard& board, const PlayState& play) {
    std::string text = "score " + std::to_string(board.gameState.score) + " limit " +
                       std::to_string(board.currentLimit) + " result " +
                       std::string(ResultName(play.result)) + "\n";
    for (const std::string& row : Game::Common::BoardRows(board)) text += row + '\n';
    return text;
}

std::string PrintBoardJson(const GameBoard& board, const PlayState& play) {
    nlohmann::ordered_json out;
    out["width"] = board.width();
    out["height"] = board.height();
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    // The outer list holds rows, so a reader indexes cells[y][x], while the positions elsewhere in
    // the object are [x,y].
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
        // Both positions are arrays of numbers or null, never pairs led by a string, so the
        // library keeps this as an array of two.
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
    out["collected"] = Collected(board.gameState);
    out["goals"] = Goals(board);
    out["result"] = std::string(ResultName(play.result));
    // Stars count only for a won level: a lost or unfinished one prints 0 whatever its score.
    const bool won = play.result == Game::Common::LevelOutcome::Won;
    out["stars"] = won ? Game::Common::StarsForScore(board.level, board.gameState.score) : 0;
    out["moves"] = Moves(play.moves);
    out["sounds"] = play.sounds;
    // Both keys are left out when there was no idle wait; a wait that ended without a hint prints
    // "hint":[] instead.
    if (play.idle) {
        nlohmann::ordered_json hint = nlohmann::ordered_json::array();
        for (const Cell& cell : play.idle->hint) hint.push_back(Position(cell));
        out["hint"] = std::move(hint);
        out["regenerated"] = play.idle->regenerated;
    }
    // dump() without an indent writes no line breaks and escapes those inside strings, so the
    // newline added here is the only one. By default it throws on a string that is not valid
    // UTF-8.
    return out.dump() + "\n";
}

}  // namespace Lumora::Tools::Sim
