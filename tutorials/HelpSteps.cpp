/*
 * Defines the taught moves of levels 1 to 4 and tells whether one can still be made. Steps name
 * their pieces by pool, colour and creation index, not by cell, so the tables depend on the order
 * in which the pools hand out copies. IsPlayable resolves both pieces through PooledPiece,
 * confirms that they stand on the board and then checks that swapping them achieves something.
 * Changing a pool's size or a level's layout can therefore cause a step to be passed over.
 */
#include "tutorials/HelpSteps.h"

#include <algorithm>
#include <cstdlib>

#include "core/ObjectPool.h"
#include "game/common/GameBoard.h"
#include "game/common/TilePool.h"

namespace Lumora::Tutorials {

namespace {

using Game::Common::CandyColor;

constexpr HelpPiece Candy(CandyColor color, int index) {
    return {HelpPool::Candy, color, index};
}
constexpr HelpPiece Wrapped(CandyColor color, int index) {
    return {HelpPool::Wrapped, color, index};
}
// Blue is only a filler here: PooledPiece does not look at the colour for this pool.
constexpr HelpPiece Bomb(int index) {
    return {HelpPool::ColorBomb, CandyColor::Blue, index};
}

// The pieces are the copies that levels 1 to 4 put on these cells: the pools hand out their copies
// last-made first, and the level files are laid out for it.
constexpr std::array kLevel1 = {
    HelpStep{Candy(CandyColor::Orange, 13), Candy(CandyColor::Yellow, 13), {2, 2, 3, 2}, "HelpLevel1Step1ID"},
    HelpStep{Candy(CandyColor::Green, 9), Candy(CandyColor::Blue, 10), {5, 6, 3, 2}, "HelpLevel1Step2ID"},
};
// Each cut-out reads column, row, width, height: {1, 2, 4, 2} opens columns 1 to 4 of rows 2 and
// 3.
constexpr std::array kLevel2 = {
    HelpStep{Candy(CandyColor::Blue, 15), Candy(CandyColor::Green, 13), {1, 2, 4, 2}, "HelpLevel2Step1ID"},
    HelpStep{Candy(CandyColor::Green, 13), Candy(CandyColor::Orange, 10), {1, 3, 4, 2}, "HelpLevel2Step2ID"},
    HelpStep{Candy(CandyColor::Orange, 9), Candy(CandyColor::Yellow, 13), {7, 3, 2, 4}, "HelpLevel2Step3ID"},
    HelpStep{Candy(CandyColor::Orange, 4), Candy(CandyColor::Red, 11), {6, 6, 3, 2}, "HelpLevel2Step4ID"},
};
constexpr std::array kLevel3 = {
    HelpStep{Candy(CandyColor::Red, 12), Candy(CandyColor::Orange, 13), {1, 2, 4, 3}, "HelpLevel3Step1ID"},
    HelpStep{Wrapped(CandyColor::Red, 15), Candy(CandyColor::Green, 9), {2, 4, 1, 4}, "HelpLevel3Step2ID"},
    HelpStep{Candy(CandyColor::Yellow, 5), Candy(CandyColor::Purple, 8), {5, 6, 4, 3}, "HelpLevel3Step3ID"},
    HelpStep{Candy(CandyColor::Blue, 4), Wrapped(CandyColor::Yellow, 15), {6, 6, 2, 3}, "HelpLevel3Step4ID"},
};
constexpr std::array kLevel4 = {
    HelpStep{Candy(CandyColor::Blue, 10), Candy(CandyColor::Purple, 10), {4, 2, 2, 5}, "HelpLevel4Step1ID"},
    HelpStep{Bomb(15), Candy(CandyColor::Purple, 9), {3, 6, 2, 1}, "HelpLevel4Step2ID"},
};

// Levels 1 and 4 wait a little longer before closing: their last move sets off a longer show.
constexpr std::array kTables = {
    HelpTable{1, kLevel1, "HelpLevel1DoneID", 1.5},
    HelpTable{2, kLevel2, "HelpLevel2DoneID", 1.0},
    HelpTable{3, kLevel3, "HelpLevel3DoneID", 1.0},
    HelpTable{4, kLevel4, "HelpLevel4DoneID", 1.5},
};

}  // namespace

// The result points into a static table, so callers may keep it.
const HelpTable* HelpTableFor(int level) {
    for (const HelpTable& table : kTables) {
        if (table.level == level) return &table;
    }
    return nullptr;
}

Engine::GameObject* PooledPiece(const Game::Common::TilePool& pools, const HelpPiece& piece) {
    const Core::ObjectPool* pool = nullptr;
    switch (piece.pool) {
        case HelpPool::Candy:
            pool = pools.GetCandyPool(piece.color);
            break;
        case HelpPool::Wrapped:
            pool = pools.GetWrappedCandyPool(piece.color);
            break;
        case HelpPool::ColorBomb:
            pool = pools.colorBombCandyPool.get();
            break;
    }
    // A list of 15 copies has indexes 0 to 14, so a piece with index 15 needs at least 16 copies
    // made.
    if (!pool || piece.index < 0 || piece.index >= static_cast<int>(pool->poolList.size())) return nullptr;
    return pool->poolList[static_cast<std::size_t>(piece.index)].get();
}

namespace {

Game::Common::Tile* OnBoard(const Game::Common::GameBoard& board, const Game::Common::TilePool& pools,
                            const HelpPiece& piece) {
    Engine::GameObject* object = PooledPiece(pools, piece);
    if (!object || !object->activeInHierarchy()) return nullptr;
    auto* tile = object->GetComponent<Game::Common::Tile>();
    // Being active is not enough: the board's cell at the tile's own coordinates must hold this
    // very tile.
    return tile && board.GetTile(tile->x, tile->y) == tile ? tile : nullptr;
}

}  // namespace

bool IsPlayable(const Game::Common::GameBoard& board, const Game::Common::TilePool& pools,
                const HelpStep& step) {
    Game::Common::Tile* a = OnBoard(board, pools, step.first);
    Game::Common::Tile* b = OnBoard(board, pools, step.second);
    // The distances add up to 1 for side neighbours, 2 for a diagonal pair and 0 for one tile
    // named twice.
    if (!a || !b || std::abs(a->x - b->x) + std::abs(a->y - b->y) != 1) return false;
    // A combo is accepted at once, without an entry in possibleSwaps.
    if (board.comboDetector.GetCombo(a, b)) return true;
    // The list may hold the pair in either order, so both are compared.
    return std::any_of(board.possibleSwaps.begin(), board.possibleSwaps.end(), [&](const auto& swap) {
        return (swap.tileA.get() == a && swap.tileB.get() == b) ||
               (swap.tileA.get() == b && swap.tileB.get() == a);
    });
}

}  // namespace Lumora::Tutorials
