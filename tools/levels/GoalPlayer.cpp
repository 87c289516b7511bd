/*
 * Picks a move by scoring the usable moves of a board against its unmet goals. ChooseMove asks
 * UsableMoves for the candidates, reads the goals once through WantsOf, and takes the move with
 * the highest Value plus a random share. Value looks at the board through SwappedBoard, so nothing
 * is moved while the candidates are compared. The generator is the one state kept between calls,
 * and each turn advances it, so the same seed and the same boards give the same moves.
 */
#include "tools/levels/GoalPlayer.h"

#include <algorithm>
#include <vector>

#include "game/common/GameBoard.h"
#include "game/common/SpecialBlock.h"

namespace Lumora::Tools::Levels {

namespace {

using namespace Game::Common;

// How much each thing a move does is worth; a matched piece is worth 1.
constexpr double kWantedColor = 2.5;
constexpr double kWantedElement = 3.5;
constexpr double kWantedBlock = 3.5;
constexpr double kUnderCollectable = 3.0;
constexpr double kMakesColorBomb = 10;
constexpr double kMakesWrapped = 7;
constexpr double kMakesStriped = 5;
constexpr double kFiresSpecial = 3;
// A combo gets one of these two fixed sums in place of a count of its cells.
constexpr double kComboWithBomb = 14;
constexpr double kComboOfSpecials = 18;
// Lines low on the board make the fall above them longer.
constexpr double kDepth = 1.0;
// Added to each move's worth at random, and the share of turns that take any move at all.
constexpr double kNoise = 1.5;
// Compared with a draw from 0 up to but not including 1, so about 8 turns in 100 skip the scoring.
constexpr double kAnyMoveChance = 0.08;

// The board as it would stand after the swap, read through the two exchanged cells.
class SwappedBoard {
public:
    // Keeps references, so the board and the move must both outlive this view.
    SwappedBoard(const GameBoard& board, const Sim::CellMove& move) : board_(board), move_(move) {}

    // Each exchanged cell answers with the piece of the other one; the rest of the board reads as
    // it stands.
    const Tile* At(int x, int y) const {
        if (x == move_.from.x && y == move_.from.y) return board_.GetTile(move_.to.x, move_.to.y);
        if (x == move_.to.x && y == move_.to.y) return board_.GetTile(move_.from.x, move_.from.y);
        return board_.GetTile(x, y);
    }
    std::optional<CandyColor> ColorAt(int x, int y) const {
        const Tile* piece = At(x, y);
        return piece ? piece->candyColor() : std::nullopt;
    }
    // The length of the line of the cell's colour through it, along (dx, dy); the cells go to `cells`.
    int Line(int x, int y, int dx, int dy, std::vector<int>& cells) const {
        const std::optional<CandyColor> color = ColorAt(x, y);
        if (!color) return 0;
        const std::size_t start = cells.size();
        cells.push_back(x + y * board_.width());
        // Walks backwards and then forwards from the cell, which is itself already in the list.
        // The colour holds a value here, so a cell without one ends the walk just as another
        // colour does.
        for (const int step : {-1, 1}) {
            for (int cx = x + dx * step, cy = y + dy * step; ColorAt(cx, cy) == color;
                 cx += dx * step, cy += dy * step)
                cells.push_back(cx + cy * board_.width());
        }
        const int length = static_cast<int>(cells.size() - start);
        // A run shorter than three clears nothing, so its cells are taken back out while those of
        // earlier lines stay. The true length is still returned: a pair gives 2 and leaves the
        // list as it was.
        if (length < 3) cells.resize(start);
        return length;
    }

private:
    const GameBoard& board_;
    const Sim::CellMove& move_;
};

// Two special candies together earn 18; any other combo earns 14.
double ComboValue(const GameBoard& board, const UsableMove& move) {
    const Tile* a = board.GetTile(move.move.from.x, move.move.from.y);
    const Tile* b = board.GetTile(move.move.to.x, move.move.to.y);
    const bool bothSpecial = a && b && a->IsSpecialCandy() && b->IsSpecialCandy();
    return bothSpecial ? kComboOfSpecials : kComboWithBomb;
}

// Rows count downwards from 0, so the cells above are those with a smaller y. A collectable at any
// height over the cell counts, not just one resting on it.
bool CollectableAbove(const GameBoard& board, int x, int y) {
    for (int above = y - 1; above >= 0; --above) {
        const Tile* piece = board.GetTile(x, above);
        if (piece && piece->IsCollectable()) return true;
    }
    return false;
}

}  // namespace

GoalPlayer::GoalPlayer(std::uint64_t seed) : generator_(seed) {}

// Goals already complete are skipped, so the player stops chasing them. A goal of a kind not named
// here, such as reaching a score, leaves the wants unchanged.
GoalPlayer::Wants GoalPlayer::WantsOf(const GameBoard& board) {
    Wants wants;
    for (const auto& goal : board.level.goals) {
        if (goal->IsComplete(board.gameState)) continue;
        if (const auto* candies = dynamic_cast<const CollectCandyGoal*>(goal.get())) {
            wants.colors.insert(candies->candyType);
        } else if (const auto* elements = dynamic_cast<const CollectElementGoal*>(goal.get())) {
            wants.elements.insert(elements->elementType);
            // Weak syrup also comes from strong syrup thinning.
            if (elements->elementType == ElementType::Syrup1) wants.elements.insert(ElementType::Syrup2);
        } else if (const auto* blocks = dynamic_cast<const CollectSpecialBlockGoal*>(goal.get())) {
            wants.blocks.insert(blocks->specialBlockType);
        } else if (dynamic_cast<const DestroyAllChocolateGoal*>(goal.get())) {
            wants.blocks.insert(SpecialBlockType::Chocolate);
        } else if (dynamic_cast<const CollectCollectableGoal*>(goal.get())) {
            wants.collectables = true;
        }
    }
    return wants;
}

// Adds a bonus for the special candy a line would make to the worth of each cell in the lines.
// Three plain pieces in the bottom row are worth 3 * (1 + 1) = 6, or 6 + 3 * 2.5 = 13.5 if their
// colour is wanted; four unwanted ones there come to 5 + 8 = 13.
double GoalPlayer::Value(const GameBoard& board, const UsableMove& move, const Wants& wants) {
    if (move.combo) return ComboValue(board, move);
    const SwappedBoard swapped(board, move.move);
    std::vector<int> cells;
    double value = 0;
    // A swap can complete lines at both of its cells, so each end is measured and earns its own
    // bonus.
    for (const Sim::Cell& end : {move.move.from, move.move.to}) {
        const int across = swapped.Line(end.x, end.y, 1, 0, cells);
        const int down = swapped.Line(end.x, end.y, 0, 1, cells);
        // The order matters: five in a row wins over a crossing, and a crossing over four in a
        // row, so one end earns at most one of the three.
        if (across >= 5 || down >= 5) {
            value += kMakesColorBomb;
        } else if (across >= 3 && down >= 3) {
            value += kMakesWrapped;
        } else if (across == 4 || down == 4) {
            value += kMakesStriped;
        }
    }
    // Lines that cross share a cell. Three across and three down list 6 cells of which 5 are
    // distinct, and sorting first lets unique drop the repeat.
    std::ranges::sort(cells);
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());

    const int width = board.width();
    std::vector<const Tile*> blocksHit;
    for (const int cell : cells) {
        const int x = cell % width;
        const int y = cell / width;
        const Tile* piece = swapped.At(x, y);
        // The depth share grows with the row: on nine rows the top one adds 1/9 and the bottom one
        // a full 1.
        value += 1 + kDepth * (y + 1) / board.height();
        if (piece && piece->IsSpecialCandy()) value += kFiresSpecial;
        if (const auto color = piece ? piece->candyColor() : std::nullopt;
            color && wants.colors.contains(*color))
            value += kWantedColor;
        // Elements are looked up on the board itself and by cell, since the swapped view exchanges
        // pieces alone.
        if (wants.elements.contains(board.ElementAt(x, y))) value += kWantedElement;
        if (wants.collectables && CollectableAbove(board, x, y)) value += kUnderCollectable;
        for (const auto& [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
            const Tile* beside = board.GetTile(x + dx, y + dy);
            // A blocker may lie beside several cells of the lines; remembering its tile makes it
            // count once per move.
            if (!beside || !beside->IsBlocker() || std::ranges::find(blocksHit, beside) != blocksHit.end())
                continue;
            // The cast relies on each tile that answers IsBlocker being a SpecialBlock.
            if (!wants.blocks.contains(static_cast<const SpecialBlock*>(beside)->type)) continue;
            blocksHit.push_back(beside);
            value += kWantedBlock;
        }
    }
    return value;
}

std::optional<Sim::CellMove> GoalPlayer::ChooseMove(const GameBoard& board) {
    const std::vector<UsableMove> moves = UsableMoves(board);
    if (moves.empty()) return std::nullopt;
    // This draw comes first on each turn that has moves, followed by either one draw for the pick
    // or one per candidate. Changing the number or order of draws changes what a seed replays.
    if (Uniform() < kAnyMoveChance) {
        return moves[Below(moves.size())].move;
    }
    const Wants wants = WantsOf(board);
    std::size_t best = 0;
    // Below any possible worth, since each part of the sum is zero or more, so the first candidate
    // is always taken. On a tie the earlier move stays.
    double bestValue = -1;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const double value = Value(board, moves[i], wants) + kNoise * Uniform();
        if (value > bestValue) {
            bestValue = value;
            best = i;
        }
    }
    return moves[best].move;
}

}  // namespace Lumora::Tools::Levels
