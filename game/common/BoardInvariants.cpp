/*
 * Compares a resting board with its tile pools and turns each mismatch into a line of text. It
 * works from both ends: first the grid is walked cell by cell, then the copies that are out of
 * their pools are walked to find those the board doesn't account for. Lookups made on pooled
 * copies stay in the checker between calls, and two scratch lists are reused. Without a tile pool
 * only the grid half runs. Nothing on the board or in the pools is changed.
 */
#include "game/common/BoardInvariants.h"

#include <algorithm>
#include <array>
#include <functional>

#include "core/ObjectPool.h"
#include "core/PooledObject.h"
#include "game/common/GameBoard.h"
#include "game/common/TilePool.h"

namespace Lumora::Game::Common {

namespace {

std::string Cell(int x, int y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

using PoolCopies = BoardInvariantChecker::PoolCopies;

// The marker first: a free copy is settled by it without reading the copy's object.
bool IsFree(const Engine::GameObject& copy, const Core::PooledObject* marker) {
    // Either sign is enough: a marker that says free, or an object that is switched off. A copy
    // without a marker is judged by its active state alone.
    return (marker && marker->isFree()) || !copy.activeSelf();
}

bool IsFree(const Engine::GameObject& copy) {
    return IsFree(copy, copy.GetComponent<Core::PooledObject>());
}

// The returned reference points into the vector, so a later call that adds a pool may move the
// entries and leave it dangling. Fetch it anew for each walk and add no pools while holding it.
PoolCopies& KnownCopies(std::vector<PoolCopies>& known, const Core::ObjectPool& pool) {
    for (PoolCopies& entry : known) {
        if (entry.pool.get() == &pool) return entry;
    }
    return known.emplace_back(PoolCopies{&pool, {}});
}

// Calls `visit(copy, known)` for every live copy of `pool` that is out of it.
template <class Visit>
void ForEachCopyOut(const Core::ObjectPool& pool, std::vector<PoolCopies>& known, Visit&& visit) {
    PoolCopies& copies = KnownCopies(known, pool);
    // Grows the kept list to the pool's length; new places start without a marker or piece and are
    // filled in below.
    copies.copies.resize(pool.poolList.size());
    for (std::size_t i = 0; i < pool.poolList.size(); ++i) {
        Engine::GameObject* copy = pool.poolList[i].get();
        if (!copy) continue;
        BoardInvariantChecker::Copy& entry = copies.copies[i];
        // The id tells whether this place still holds the object that was looked up before. If
        // not, the marker and piece belong to another object and are dropped together.
        if (entry.object != pool.poolList[i].id()) entry = {pool.poolList[i].id(), nullptr, nullptr};
        Core::PooledObject* marker = entry.marker.get();
        // A marker that was not found stays null, so such a copy is searched again at the next
        // check.
        if (!marker) entry.marker = marker = copy->GetComponent<Core::PooledObject>();
        if (!IsFree(*copy, marker)) visit(*copy, entry);
    }
}

// For each cell holding a piece, the first cell in reading order (column by column) that holds the
// same piece: a sort over kept lists rather than a map built anew at every check.
void FirstCellsOfPieces(const GameBoard& board, std::vector<std::pair<const Tile*, int>>& byPiece,
                        std::vector<int>& firstCell) {
    // Clearing keeps the capacity, which is what makes reusing the list worthwhile.
    byPiece.clear();
    firstCell.assign(static_cast<std::size_t>(board.width() * board.height()), -1);
    for (int x = 0; x < board.width(); ++x) {
        for (int y = 0; y < board.height(); ++y) {
            if (const Tile* piece = board.GetTile(x, y)) byPiece.emplace_back(piece, x * board.height() + y);
        }
    }
    // Groups equal pieces side by side, with the lowest cell number first in each group. std::less
    // is used because a plain < between unrelated pointers has no guaranteed total order.
    std::sort(byPiece.begin(), byPiece.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? std::less<const Tile*>{}(a.first, b.first) : a.second < b.second;
    });
    // Each repeat copies the answer of the entry before it, so a whole group ends up with its
    // first cell. With height 9, a piece in (1, 2) and (3, 0) has numbers 11 and 27, and both
    // places of firstCell become 11. Empty cells keep -1.
    for (std::size_t i = 0; i < byPiece.size(); ++i) {
        const int first = i > 0 && byPiece[i].first == byPiece[i - 1].first
                              ? firstCell[static_cast<std::size_t>(byPiece[i - 1].second)]
                              : byPiece[i].second;
        firstCell[static_cast<std::size_t>(byPiece[i].second)] = first;
    }
}

void CheckCells(const GameBoard& board, std::vector<std::pair<const Tile*, int>>& byPiece,
                std::vector<int>& firstCell, std::vector<std::string>& problems) {
    FirstCellsOfPieces(board, byPiece, firstCell);
    for (int x = 0; x < board.width(); ++x) {
        // Set once per column and never cleared on the way down: under a blocker, gaps are allowed
        // all the way to the bottom, even past a hole or another piece.
        bool belowBlocker = false;
        for (int y = 0; y < board.height(); ++y) {
            const Tile* piece = board.GetTile(x, y);
            if (!piece) {
                if (!board.IsHole(x, y) && !belowBlocker)
                    problems.push_back("cell " + Cell(x, y) + " is empty");
                continue;
            }
            if (piece->IsBlocker()) belowBlocker = true;
            // This number must be formed just as in FirstCellsOfPieces, x times height plus y, or
            // the lookup reads another cell's entry.
            const int order = x * board.height() + y;
            // Reported at the second and later cells of a piece, not at the first. The division
            // and remainder undo the numbering: with height 9, 11 gives column 1 and row 2.
            if (const int first = firstCell[static_cast<std::size_t>(order)]; first != order) {
                problems.push_back("piece '" + piece->gameObject().name + "' stands in " +
                                   Cell(first / board.height(), first % board.height()) + " and " +
                                   Cell(x, y));
            }
            if (piece->x != x || piece->y != y)
                problems.push_back("piece in " + Cell(x, y) + " takes itself for " +
                                   Cell(piece->x, piece->y));
            if (piece->board.get() != &board)
                problems.push_back("piece in " + Cell(x, y) + " has another board");
            // A piece in the grid that counts as free could be handed out a second time while it
            // still stands here.
            if (IsFree(piece->gameObject()))
                problems.push_back("piece in " + Cell(x, y) + " is free in its pool");
        }
    }
}

void CheckPieces(const Core::ObjectPool& pool, const GameBoard& board, std::vector<PoolCopies>& known,
                 std::vector<std::string>& problems) {
    ForEachCopyOut(pool, known, [&](const Engine::GameObject& copy, BoardInvariantChecker::Copy& entry) {
        Tile* piece = entry.piece.get();
        // The piece is looked up once and then kept with the copy. A copy with no Tile at all is
        // reported like one that stands in no cell.
        if (!piece) entry.piece = piece = copy.GetComponent<Tile>();
        if (!piece || board.CellIndexOf(piece) < 0)
            problems.push_back("'" + copy.name + "' of pool '" + pool.gameObject().name +
                               "' is off the board");
    });
}

void CheckElements(const Core::ObjectPool* pool, ElementType element,
                   const std::vector<Engine::Ref<Engine::GameObject>>& objects, const GameBoard& board,
                   std::vector<PoolCopies>& known, std::vector<std::string>& problems) {
    const auto name = std::string(ToString(element));
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // Element lists run row by row, unlike the column order used for pieces: with width 9,
        // index 20 is x 2, y 2.
        const int x = static_cast<int>(i) % board.width();
        const int y = static_cast<int>(i) / board.width();
        const bool listed = objects[i].get() != nullptr;
        // Catches both directions: an object where the board names another element or none, and an
        // element of this type with no object to show it.
        if (listed != (board.ElementAt(x, y) == element))
            problems.push_back(name + " object and element type of " + Cell(x, y) + " disagree");
    }
    // The cell comparison above needs no pool; only the search for stray copies does.
    if (!pool) return;
    ForEachCopyOut(*pool, known, [&](const Engine::GameObject& copy, BoardInvariantChecker::Copy&) {
        if (std::none_of(objects.begin(), objects.end(), [&](const Engine::Ref<Engine::GameObject>& object) {
                return object.get() == &copy;
            }))
            problems.push_back(name + " object '" + copy.name + "' is off the board");
    });
}

void CheckBackground(const TilePool& pools, const GameBoard& board, std::vector<PoolCopies>& known,
                     std::vector<std::string>& problems) {
    // Only totals are compared, across both shades together. A 9 by 9 board with 5 holes needs 76
    // squares; which square lies on which cell is not looked at.
    int cells = 0;
    for (int y = 0; y < board.height(); ++y) {
        for (int x = 0; x < board.width(); ++x) cells += board.IsHole(x, y) ? 0 : 1;
    }
    int squares = 0;
    for (const Core::ObjectPool* pool : {pools.lightBgTilePool.get(), pools.darkBgTilePool.get()}) {
        if (!pool) continue;
        ForEachCopyOut(*pool, known,
                       [&](const Engine::GameObject&, BoardInvariantChecker::Copy&) { ++squares; });
    }
    if (squares != cells)
        problems.push_back(std::to_string(squares) + " background squares are out for " +
                           std::to_string(cells) + " cells");
}

}  // namespace

std::vector<std::string> CheckBoardInvariants(const GameBoard& board) {
    // A fresh checker for one call, so nothing is remembered. Callers that check often should keep
    // a BoardInvariantChecker instead.
    return BoardInvariantChecker().Check(board);
}

std::vector<std::string> BoardInvariantChecker::Check(const GameBoard& board) {
    // Pools of a scene that is gone take their known copies with them.
    std::erase_if(pools_, [](const PoolCopies& entry) { return !entry.pool; });
    std::vector<std::string> problems;
    CheckCells(board, cellPieces_, firstCells_, problems);
    const TilePool* pools = board.tilePool.get();
    if (!pools) return problems;

    // These copies are not pieces, so CheckPieces would report every one in use as off the board.
    // A null pool in the list does no harm, since the address of a visited pool is never null.
    const std::array<const Core::ObjectPool*, 6> nonPieces = {
        pools->honeyPool.get(),  pools->icePool.get(),         pools->syrup1Pool.get(),
        pools->syrup2Pool.get(), pools->lightBgTilePool.get(), pools->darkBgTilePool.get()};
    pools->ForEachPool([&](const Core::ObjectPool& pool) {
        if (std::find(nonPieces.begin(), nonPieces.end(), &pool) == nonPieces.end())
            CheckPieces(pool, board, pools_, problems);
    });
    // Each call pairs a pool, its element type and the board's list for that type; a mixed-up trio
    // would report sound cells as broken.
    CheckElements(pools->honeyPool.get(), ElementType::Honey, board.honeys, board, pools_, problems);
    CheckElements(pools->icePool.get(), ElementType::Ice, board.ices, board, pools_, problems);
    CheckElements(pools->syrup1Pool.get(), ElementType::Syrup1, board.syrups1, board, pools_, problems);
    CheckElements(pools->syrup2Pool.get(), ElementType::Syrup2, board.syrups2, board, pools_, problems);
    CheckBackground(*pools, board, pools_, problems);
    return problems;
}

}  // namespace Lumora::Game::Common
