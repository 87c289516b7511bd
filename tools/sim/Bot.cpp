/*
 * Picks the actions of an autoplay run by weighted chance. NextAction makes one roll and passes it
 * through a row of percentage bands; what is left over goes to MatchingSwap. Every random number
 * is drawn through Below from the one generator, so the number and order of draws are part of what
 * a seed replays. Adding, dropping or moving a draw changes the choices that follow it.
 */
#include "tools/sim/Bot.h"

#include <array>
#include <vector>

#include "game/common/GameBoard.h"

namespace Lumora::Tools::Sim {

namespace {

using Game::Common::BoosterType;
using Game::Common::GameBoard;

// Out of 100 turns: the share of each thing the bot does besides a matching swap.
constexpr int kAnySwapPercent = 5;
constexpr int kBoosterPercent = 7;
constexpr int kSwitchPercent = 3;
// The four shares add up to 5 + 7 + 3 + 5 = 20, which leaves 80 turns in 100 for a matching swap.
// A sum above 100 would cut off the last bands.
constexpr int kIdlePercent = 5;
// How often a matching swap is one that moves a special candy, when the board has one.
constexpr int kSpecialSwapPercent = 50;
constexpr int kContinuePercent = 40;
// Stock of each booster at a level start: 0 up to this, less one.
constexpr int kStockLimit = 3;

// The switch is left out because it needs a drag over two cells; NextAction gives it a branch of
// its own.
constexpr std::array<BoosterType, 3> kTapBoosters = {BoosterType::Lollipop, BoosterType::Bomb,
                                                     BoosterType::ColorBomb};
// LevelStock draws in this order, so reordering the entries changes the stock a seed gives.
constexpr std::array<BoosterType, 4> kAllBoosters = {BoosterType::Lollipop, BoosterType::Bomb,
                                                     BoosterType::Switch, BoosterType::ColorBomb};

bool MovesASpecialCandy(const GameBoard::Swap& swap) {
    return GameBoard::IsSpecialCandy(swap.tileA.get()) || GameBoard::IsSpecialCandy(swap.tileB.get());
}

// Both tiles are dereferenced, so the swap must hold two pieces.
CellMove MoveOf(const GameBoard::Swap& swap) {
    const auto& a = *swap.tileA;
    const auto& b = *swap.tileB;
    return {{a.x, a.y}, {b.x, b.y}};
}

}  // namespace

Bot::Bot(std::uint64_t seed) : generator_(seed) {}

int Bot::Below(int count) {
    // Returns before drawing, which avoids a remainder by zero and leaves the generator where it
    // was.
    if (count < 1) return 0;
    return static_cast<int>(generator_() % static_cast<std::uint64_t>(count));
}

Cell Bot::AnyCell(const GameBoard& board) {
    // A braced list is evaluated left to right, so the column is always drawn before the row.
    return {Below(board.width()), Below(board.height())};
}

Cell Bot::AnyNeighbour(const GameBoard& board, Cell cell) {
    constexpr std::array<Cell, 4> kSteps = {{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
    // One draw picks the first direction and the loop tries the rest in turn, so the cost is one
    // draw however many are blocked. From cell 0,0 with first = 1, left falls outside and the next
    // step gives 0,1.
    const int first = Below(static_cast<int>(kSteps.size()));
    for (int i = 0; i < static_cast<int>(kSteps.size()); ++i) {
        const Cell step = kSteps[static_cast<std::size_t>((first + i) % static_cast<int>(kSteps.size()))];
        const Cell next{cell.x + step.x, cell.y + step.y};
        if (next.x >= 0 && next.y >= 0 && next.x < board.width() && next.y < board.height()) return next;
    }
    return cell;
}

std::optional<CellMove> Bot::MatchingSwap(const GameBoard& board) {
    std::vector<const GameBoard::Swap*> usable;
    std::vector<const GameBoard::Swap*> special;
    for (const GameBoard::Swap& swap : board.possibleSwaps) {
        if (!board.IsHintable(swap)) continue;
        usable.push_back(&swap);
        if (MovesASpecialCandy(swap)) special.push_back(&swap);
    }
    if (usable.empty()) return std::nullopt;
    // The chance is drawn only when a special swap exists. The other half picks from all usable
    // swaps, special ones included: with 2 special among 10, a special one comes up 50% + 50% *
    // 2/10 = 60% of the time.
    const auto& from = !special.empty() && Chance(kSpecialSwapPercent) ? special : usable;
    return MoveOf(*from[static_cast<std::size_t>(Below(static_cast<int>(from.size())))]);
}

SimAction Bot::NextAction(const GameBoard& board) {
    SimAction action;
    int roll = Below(100);
    // Each call uses up its band of the roll: a 9 becomes 4 after the 5 for any swap, then -3
    // after the 7 for a booster, which takes it. Once a call has succeeded the roll stays
    // negative, so each branch must return.
    const auto take = [&roll](int percent) {
        roll -= percent;
        return roll < 0;
    };
    if (take(kAnySwapPercent)) {
        action.kind = SimAction::Kind::Move;
        action.move.from = AnyCell(board);
        action.move.to = AnyNeighbour(board, action.move.from);
        return action;
    }
    if (take(kBoosterPercent)) {
        action.kind = SimAction::Kind::Booster;
        action.booster = kTapBoosters[static_cast<std::size_t>(Below(static_cast<int>(kTapBoosters.size())))];
        action.move.from = AnyCell(board);
        return action;
    }
    if (take(kSwitchPercent)) {
        action.kind = SimAction::Kind::Switch;
        action.move.from = AnyCell(board);
        action.move.to = AnyNeighbour(board, action.move.from);
        return action;
    }
    // The idle band and a board without a usable swap both end in the idle wait below.
    const std::optional<CellMove> swap = take(kIdlePercent) ? std::nullopt : MatchingSwap(board);
    if (!swap) {
        action.kind = SimAction::Kind::Idle;
        action.idleSeconds = kIdleSeconds;
        return action;
    }
    action.kind = SimAction::Kind::Move;
    action.move = *swap;
    return action;
}

bool Bot::WantsToContinue() {
    return Chance(kContinuePercent);
}

std::map<BoosterType, int> Bot::LevelStock() {
    std::map<BoosterType, int> stock;
    // Gives 0, 1 or 2 of each; a booster with none still has its entry.
    for (const BoosterType type : kAllBoosters) stock[type] = Below(kStockLimit);
    return stock;
}

}  // namespace Lumora::Tools::Sim
