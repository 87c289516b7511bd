/*
 * Reads moves and booster taps from their command-line spelling and writes actions back as short
 * labels. Parsing splits in layers: ParseMoves at blanks, ParseMove at '>', ParseCell at ',', and
 * ParseCoordinate reads the number. A failure in an inner layer passes outward as an empty
 * optional, and ParseMoves and ParseBoosterTap put it into words. No board is known here, so cells
 * are checked only for being non-negative; MovePlayer::CheckCells compares them with the board's
 * size.
 */
#include "tools/sim/MoveList.h"

#include <charconv>

#include "game/common/EnumNames.h"

namespace Lumora::Tools::Sim {

namespace {

std::optional<int> ParseCoordinate(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text: an empty text, "3x", " 3" and "+3" are refused, and so
    // is a value too large for an int.
    if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

std::optional<Cell> ParseCell(std::string_view text) {
    // Splits at the first comma, so "1,2,3" leaves "2,3" for the row, which ParseCoordinate
    // refuses.
    const auto comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const auto x = ParseCoordinate(text.substr(0, comma));
    const auto y = ParseCoordinate(text.substr(comma + 1));
    if (!x || !y) return std::nullopt;
    return Cell{*x, *y};
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

// Checks the form only: "0,0>5,5" is read although the cells are not neighbours.
std::optional<CellMove> ParseMove(std::string_view text) {
    const auto arrow = text.find('>');
    if (arrow == std::string_view::npos) return std::nullopt;
    const auto from = ParseCell(text.substr(0, arrow));
    const auto to = ParseCell(text.substr(arrow + 1));
    if (!from || !to) return std::nullopt;
    return CellMove{*from, *to};
}

std::optional<SimAction> ParseBoosterTap(std::string_view text, std::string& error) {
    using Game::Common::BoosterType;
    const auto at = text.find('@');
    // The cell is read before the type, so a text with both wrong is reported for its form. Past
    // this check '@' is known to be present, which the substr calls below rely on.
    const auto cell = at == std::string_view::npos ? std::nullopt : ParseCell(text.substr(at + 1));
    if (!cell) {
        error = "'" + std::string(text) + "' is not TYPE@x,y (non-negative cell numbers)";
        return std::nullopt;
    }
    const auto type = Game::Common::ParseEnum<BoosterType>(text.substr(0, at));
    // The switch exchanges two pieces: it has its own option.
    if (!type || *type == BoosterType::Switch) {
        error = "the booster is Lollipop, Bomb or ColorBomb, not '" + std::string(text.substr(0, at)) + "'";
        return std::nullopt;
    }
    SimAction action;
    action.kind = SimAction::Kind::Booster;
    action.booster = *type;
    // Both ends are the tapped cell, so code that looks at either end, as CheckCells does, sees
    // the same place.
    action.move = {*cell, *cell};
    return action;
}

// Text that is empty or all blanks gives an empty list, not a failure, so callers must test the
// optional and not the size. One malformed word discards the moves read before it.
std::optional<std::vector<CellMove>> ParseMoves(std::string_view text, std::string& error) {
    std::vector<CellMove> moves;
    std::size_t at = 0;
    while (at < text.size()) {
        if (IsBlank(text[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && !IsBlank(text[end])) ++end;
        const std::string_view word = text.substr(at, end - at);
        const auto move = ParseMove(word);
        if (!move) {
            // Moves are numbered from 1: with two already read, the bad word is reported as move
            // 3.
            error = "move " + std::to_string(moves.size() + 1) + " '" + std::string(word) +
                    "' is not x1,y1>x2,y2 (non-negative cell numbers)";
            return std::nullopt;
        }
        moves.push_back(*move);
        at = end;
    }
    return moves;
}

std::string ToString(const Cell& cell) {
    return std::to_string(cell.x) + "," + std::to_string(cell.y);
}

std::string ToString(const CellMove& move) {
    return ToString(move.from) + ">" + ToString(move.to);
}

std::string Describe(int number, const SimAction& action) {
    const std::string place = " " + std::to_string(number) + " (";
    switch (action.kind) {
        case SimAction::Kind::Move:
            return "move" + place + ToString(action.move) + ")";
        case SimAction::Kind::Booster:
            return "booster" + place + std::string(Game::Common::ToString(action.booster)) + "@" +
                   ToString(action.move.from) + ")";
        case SimAction::Kind::Switch:
            return "switch" + place + ToString(action.move) + ")";
        case SimAction::Kind::Idle:
            break;
    }
    // std::to_string writes a double with six decimals, so a wait of 5.5 as action 4 reads "idle 4
    // (5.500000 s)".
    return "idle" + place + std::to_string(action.idleSeconds) + " s)";
}

}  // namespace Lumora::Tools::Sim
