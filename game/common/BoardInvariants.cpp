#include "game/common/BoardInvariants.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "core/ObjectPool.h"
#include "core/PooledObject.h"
#include "game/common/GameBoard.h"
#include "game/common/TilePool.h"

namespace Lumora::Game::Common {

namespace {

std::string Cell(int x, int y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

bool IsFree(const Engine::GameObject& copy) {
    const auto* pooled = copy.GetComponent<Core::PooledObject>();
    return !copy.activeSelf() || (pooled && pooled->isFree());
}

void CheckCells(const GameBoard& board, std::vector<std::string>& problems) {
    std::unordered_map<const Tile*, int> seen;
    for (int x = 0; x < board.width(); ++x) {
        bool belowBlocker = false;
        for (int y = 0; y < board.height(); ++y) {
            const Tile* piece = board.GetTile(x, y);
            if (!piece) {
                if (!board.IsHole(x, y) && !belowBlocker)
                    problems.push_back("cell " + Cell(x, y) + " is empty");
                continue;
            }
            if (piece->IsBlocker()) belowBlocker = true;
            const int index = x + y * board.width();
            if (const auto [it, fresh] = seen.emplace(piece, index); !fresh) {
                problems.push_back("piece '" + piece->gameObject().name + "' stands in " +
                                   Cell(it->second % board.width(), it->second / board.width()) + " and " +
                                   Cell(x, y));
            }
            if (piece->x != x || piece->y != y)
                problems.push_back("piece in " + Cell(x, y) + " takes itself for " +
                                   Cell(piece->x, piece->y));
            if (piece->board.get() != &board)
                problems.push_back("piece in " + Cell(x, y) + " has another board");
            if (IsFree(piece->gameObject()))
                problems.push_back("piece in " + Cell(x, y) + " is free in its pool");
        }
    }
}

void CheckPieces(const Core::ObjectPool& pool, const GameBoard& board, std::vector<std::string>& problems) {
    for (const auto& ref : pool.poolList) {
        const Engine::GameObject* copy = ref.get();
        if (!copy || IsFree(*copy)) continue;
        const Tile* piece = copy->GetComponent<Tile>();
        if (!piece || board.CellIndexOf(piece) < 0)
            problems.push_back("'" + copy->name + "' of pool '" + pool.gameObject().name +
                               "' is off the board");
    }
}

void CheckElements(const Core::ObjectPool* pool, ElementType element,
                   const std::vector<Engine::Ref<Engine::GameObject>>& objects, const GameBoard& board,
                   std::vector<std::string>& problems) {
    const auto name = std::string(ToString(element));
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const int x = static_cast<int>(i) % board.width();
        const int y = static_cast<int>(i) / board.width();
        const bool listed = objects[i].get() != nullptr;
        if (listed != (board.ElementAt(x, y) == element))
            problems.push_back(name + " object and element type of " + Cell(x, y) + " disagree");
    }
    if (!pool) return;
    for (const auto& ref : pool->poolList) {
        const Engine::GameObject* copy = ref.get();
        if (!copy || IsFree(*copy)) continue;
        if (std::none_of(objects.begin(), objects.end(),
                         [&](const Engine::Ref<Engine::GameObject>& object) { return object.get() == copy; }))
            problems.push_back(name + " object '" + copy->name + "' is off the board");
    }
}

void CheckBackground(const TilePool& pools, const GameBoard& board, std::vector<std::string>& problems) {
    int cells = 0;
    for (int y = 0; y < board.height(); ++y) {
        for (int x = 0; x < board.width(); ++x) cells += board.IsHole(x, y) ? 0 : 1;
    }
    int squares = 0;
    for (const Core::ObjectPool* pool : {pools.lightBgTilePool.get(), pools.darkBgTilePool.get()}) {
        if (!pool) continue;
        for (const auto& ref : pool->poolList) squares += ref && !IsFree(*ref) ? 1 : 0;
    }
    if (squares != cells)
        problems.push_back(std::to_string(squares) + " background squares are out for " +
                           std::to_string(cells) + " cells");
}

}  // namespace

std::vector<std::string> CheckBoardInvariants(const GameBoard& board) {
    std::vector<std::string> problems;
    CheckCells(board, problems);
    const TilePool* pools = board.tilePool.get();
    if (!pools) return problems;

    const std::array<const Core::ObjectPool*, 6> nonPieces = {
        pools->honeyPool.get(),  pools->icePool.get(),         pools->syrup1Pool.get(),
        pools->syrup2Pool.get(), pools->lightBgTilePool.get(), pools->darkBgTilePool.get()};
    pools->ForEachPool([&](const Core::ObjectPool& pool) {
        if (std::find(nonPieces.begin(), nonPieces.end(), &pool) == nonPieces.end())
            CheckPieces(pool, board, problems);
    });
    CheckElements(pools->honeyPool.get(), ElementType::Honey, board.honeys, board, problems);
    CheckElements(pools->icePool.get(), ElementType::Ice, board.ices, board, problems);
    CheckElements(pools->syrup1Pool.get(), ElementType::Syrup1, board.syrups1, board, problems);
    CheckElements(pools->syrup2Pool.get(), ElementType::Syrup2, board.syrups2, board, problems);
    CheckBackground(*pools, board, problems);
    return problems;
}

}  // namespace Lumora::Game::Common
