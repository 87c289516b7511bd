/*
 * Takes matched pieces off the board and sets the fall that follows going. HandleMatches gets one
 * pass of matches, sends their pieces through ExplodeTile, may put one special candy in the gap
 * and then starts gravity; the delayed and generated explosions end in the same gravity routine. A
 * piece is scored and counted first, then the element on its cell and the blocks beside it are
 * hit, and it goes back to a pool last. CellIndexOf ties these steps together: a piece that no
 * longer holds a cell is not scored again.
 */
#include <algorithm>
#include <utility>

#include "core/ObjectPool.h"
#include "core/PooledObject.h"
#include "game/common/BoardDisplay.h"
#include "game/common/BoardSounds.h"
#include "game/common/Collectable.h"
#include "game/common/FxPool.h"
#include "game/common/GameBoard.h"
#include "game/common/SpecialBlock.h"
#include "game/common/StripedCandy.h"
#include "game/common/TilePool.h"
#include "platform/engine/Random.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Tween.h"

namespace Lumora::Game::Common {

namespace {

// Gravity waits for the line and square effects of striped and wrapped candies before pieces fall.
constexpr float kSpecialExplosionSettleDelay = 0.5f;
constexpr float kNonRecursiveExplosionDelay = 0.7f;
constexpr float kGeneratedTilesDelay = 1.5f;
constexpr float kGeneratedTilesSettleDelay = 0.5f;
constexpr float kBombBeamSeconds = 0.25f;
// Counted from the same moment as the beam's flight, so the trail stays for 0.45 seconds after the
// beam arrives.
constexpr float kBombTrailSeconds = 0.7f;
// Below the 0 of the pieces, so the syrup left behind is drawn under them.
constexpr int kWeakSyrupSortingOrder = -1;

// An object that carries no pool record, or whose pool is gone, is left as it is.
void ReturnToItsPool(Engine::GameObject& object) {
    auto* pooled = object.GetComponent<Core::PooledObject>();
    if (Core::ObjectPool* pool = pooled ? pooled->pool.get() : nullptr) pool->ReturnObject(object);
}

std::string_view ElementSound(ElementType element) {
    switch (element) {
        case ElementType::Honey:
            return "Honey";
        case ElementType::Ice:
            return "Ice";
        case ElementType::Syrup1:
        case ElementType::Syrup2:
            return "Syrup";
        case ElementType::None:
            break;
    }
    return {};
}

}  // namespace

// Gives the row-by-row index of the cell that holds the piece, and -1 for null. Callers take a
// negative result as "not on the board" and turn others back with % and /: on a board 9 wide,
// index 20 is x 2, y 2.
int GameBoard::CellIndexOf(const Tile* tile) const {
    if (!tile) return -1;
    // The board keeps each piece's own x and y on its cell, so that cell is nearly always the answer.
    if (grid_.Contains(tile->x, tile->y)) {
        const int index = grid_.CellIndex(tile->x, tile->y);
        // The coordinates alone prove nothing, as the cell may have been emptied or refilled
        // since, so the handle ids must agree too.
        if (grid_.At(index).id() == tile->handleId()) return index;
    }
    return grid_.IndexOf(tile);
}

// Clears the piece's cell before the object goes back, so the grid does not keep a handle to
// something the pool may hand out again.
void GameBoard::ReturnTileToPool(Tile* tile) {
    if (!tile) return;
    const int index = CellIndexOf(tile);
    if (index >= 0) SetTile(nullptr, index % width(), index / width());
    // A fall or swap still under way would go on moving the copy after it is reused.
    Engine::Tweens::Cancel(tile->gameObject());
    if (Core::ObjectPool* pool = PoolOf(*tile)) {
        pool->ReturnObject(tile->gameObject());
    } else {
        ReturnToItsPool(tile->gameObject());
    }
}

// Picks the pool from the piece's kind and its colour, direction or type. The casts are unchecked
// and rely on kind() naming the real class. With no tile pool the result is null, and
// ReturnTileToPool falls back on the object's own pool record.
Core::ObjectPool* GameBoard::PoolOf(const Tile& tile) const {
    const TilePool* pieces = tilePool.get();
    if (!pieces) return nullptr;
    switch (tile.kind()) {
        case PieceKind::Candy:
            return pieces->GetCandyPool(static_cast<const Candy&>(tile).color);
        case PieceKind::StripedCandy: {
            const auto& striped = static_cast<const StripedCandy&>(tile);
            return pieces->GetStripedCandyPool(striped.direction, striped.color);
        }
        case PieceKind::WrappedCandy:
            return pieces->GetWrappedCandyPool(static_cast<const Candy&>(tile).color);
        case PieceKind::ColorBomb:
            return pieces->colorBombCandyPool.get();
        case PieceKind::SpecialBlock:
            return pieces->GetSpecialBlockPool(static_cast<const SpecialBlock&>(tile).type);
        case PieceKind::Collectable:
            return pieces->GetCollectablePool(static_cast<const Collectable&>(tile).type);
    }
    return nullptr;
}

// Resolves one pass of matches. False means nothing matched, nothing changed and no gravity was
// started; true means a gravity routine is under way. isPlayerMatch tells a swap from a cascade,
// which decides where a special candy lands and whether the cascade count starts over.
bool GameBoard::HandleMatches(bool isPlayerMatch) {
    const std::vector<Match> matches = DetectPassMatches();
    if (matches.empty()) return false;

    bool didAnySpecialCandyExplode = false;
    bool mayCreateSpecialCandy = true;
    for (const Match& match : matches) {
        if (match.tiles.empty()) continue;
        const int pick = Engine::Random::Range(0, static_cast<int>(match.tiles.size()));
        const Tile* randomPiece = match.tiles[static_cast<std::size_t>(pick)].get();
        // Cell and colour are read before the explosions below, because afterwards the piece has
        // left its cell and its object may be in a pool.
        const int randomIndex = CellIndexOf(randomPiece);
        const CandyColor randomColor =
            randomPiece ? randomPiece->candyColor().value_or(CandyColor::Blue) : CandyColor::Blue;

        // Once set, the flag holds for the rest of the pass: later matches make no special candy
        // either, and blocks beside their pieces are spared.
        if (std::any_of(match.tiles.begin(), match.tiles.end(), [](const TileRef& tile) {
                const Tile* piece = tile.get();
                return piece && piece->IsStripedOrWrapped();
            })) {
            didAnySpecialCandyExplode = true;
        }
        for (const TileRef& tile : match.tiles) ExplodeTile(tile.get(), didAnySpecialCandyExplode);
        if (didAnySpecialCandyExplode || !mayCreateSpecialCandy) continue;

        const std::size_t count = match.tiles.size();
        if (count < 4) continue;
        // One special candy per pass at most, so only the first match of four or more gets here.
        mayCreateSpecialCandy = false;

        // The player's special candy lands where the dragged piece went, else where the other one went;
        // a cascade's where its random piece stood.
        int cell = -1;
        CandyColor color = randomColor;
        if (isPlayerMatch) {
            // ExchangeSwappedPieces noted the piece, its new cell and its colour at the time of
            // the swap, so they can still be used although the piece itself has exploded by now.
            if (match.Contains(lastSelectedTile)) {
                cell = grid_.Contains(lastSelectedTileX, lastSelectedTileY)
                           ? grid_.CellIndex(lastSelectedTileX, lastSelectedTileY)
                           : -1;
                color = lastSelectedCandyColor;
            } else if (match.Contains(lastOtherSelectedTile)) {
                cell = grid_.Contains(lastOtherSelectedTileX, lastOtherSelectedTileY)
                           ? grid_.CellIndex(lastOtherSelectedTileX, lastOtherSelectedTileY)
                           : -1;
                color = lastOtherSelectedCandyColor;
            }
        } else {
            cell = randomIndex;
        }
        // A player's match that holds neither of the swapped pieces has no cell to offer and gets
        // no special candy.
        if (cell < 0) continue;
        const int x = cell % width();
        const int y = cell / width();
        const bool shape = match.type == MatchType::TShaped || match.type == MatchType::LShaped;
        // Five or more in a T or L make a wrapped candy, and five in a line a colour bomb. Four
        // make a striped candy whose stripes follow swapDirection, in a cascade as well.
        if (count >= 5) {
            if (shape) {
                CreateWrappedTile(x, y, color);
            } else {
                CreateColorBomb(x, y);
            }
        } else if (swapDirection == SwapDirection::Vertical) {
            CreateVerticalStripedTile(x, y, color);
        } else {
            CreateHorizontalStripedTile(x, y, color);
        }
    }

    if (isPlayerMatch) {
        consecutiveCascades = 0;
    } else {
        // The count is passed on before it is raised. The first cascade after a player's match
        // therefore reports 0 and shows nothing, the second reports 1 and shows Good, the fourth
        // Super and the sixth Yummy.
        ShowCompliment(consecutiveCascades++);
    }

    // Started after the loop, so the fall sees all the gaps and new special candies of this pass.
    StartRoutine(ApplyGravityAsync(didAnySpecialCandyExplode ? kSpecialExplosionSettleDelay : 0.0f));
    return true;
}

void GameBoard::ShowCompliment(int passesInARow) {
    ComplimentType type;
    switch (passesInARow) {
        case 1:
            type = ComplimentType::Good;
            break;
        case 3:
            type = ComplimentType::Super;
            break;
        case 5:
            type = ComplimentType::Yummy;
            break;
        default:
            return;
    }
    // Recorded even when no callback is set to show it.
    shownCompliments.push_back(type);
    if (showCompliment) showCompliment(type);
}

// Works in two steps: first gather everything the explosion reaches, then score and remove it
// piece by piece. The reach of each piece is thus worked out while the others still stand on their
// cells.
void GameBoard::ExplodeTile(Tile* tile, bool didAnySpecialCandyExplode) {
    // The scratch list is borrowed, so an explosion set off from within this one gets a list of its own.
    std::vector<Tile*> explodedTiles = std::exchange(explodedScratch_, {});
    explodedTiles.clear();
    ExplodeTileRecursive(tile, explodedTiles);

    int score = 0;
    bool destroyedChocolate = false;
    for (Tile* piece : explodedTiles) {
        // A block in the list may already have been taken by DestroySpecialBlocks for an earlier
        // piece. It has no cell then, and this test keeps it from being scored twice.
        if (CellIndexOf(piece) >= 0) {
            destroyedChocolate = destroyedChocolate || piece->IsChocolate();
            // Effect, score and counting need the piece as it stands, so they come before its
            // return to the pool.
            score += ShowAndCountExplosion(*piece);
            DestroyElements(piece);
            DestroySpecialBlocks(piece, didAnySpecialCandyExplode);
            ReturnTileToPool(piece);
        }
        PlayBoardSound("CandyMatch");
    }
    // Handing the list back keeps its storage for the next explosion.
    explodedScratch_ = std::move(explodedTiles);
    // A chocolate a line or square took counts as destroyed as much as one broken beside a match.
    if (destroyedChocolate) {
        explodedChocolate = true;
        UpdateDestroyedAllChocolates();
    }

    UpdateScore(score);
    RefreshGoals();
}

// Shows and counts the piece but only returns its score; the caller adds it, so ExplodeTile can
// sum a whole list into one UpdateScore.
int GameBoard::ShowAndCountExplosion(Tile& tile) {
    if (FxPool* effects = fxPool.get()) tile.ShowExplosionFx(*effects);
    tile.UpdateGameState(gameState);
    return GetTileScore(gameConfig, tile);
}

void GameBoard::ExplodeTileRecursive(Tile* tile, std::vector<Tile*>& explodedTiles) {
    if (!tile) return;
    const std::vector<TileRef> reach = tile->Explode();
    const auto listed = [&](const Tile* piece) {
        return std::find(explodedTiles.begin(), explodedTiles.end(), piece) != explodedTiles.end();
    };
    // Listed before its reach is followed, which ends the recursion when pieces reach each other:
    // if A reaches B and B reaches A, A is already listed when B's turn comes.
    if (!listed(tile)) explodedTiles.push_back(tile);
    for (const TileRef& entry : reach) {
        Tile* piece = entry.get();
        // Pieces that cannot be destroyed are neither listed nor followed, so a chain stops at
        // them.
        if (piece && piece->destructable && !listed(piece)) ExplodeTileRecursive(piece, explodedTiles);
    }
}

// Hits the honey, ice or syrup on the piece's cell once. The level entry says what is there and
// the per-cell lists hold the object that shows it; both must change together.
void GameBoard::DestroyElements(Tile* tile) {
    if (!tile || !grid_.Contains(tile->x, tile->y)) return;
    const auto index = static_cast<std::size_t>(grid_.CellIndex(tile->x, tile->y));
    LevelTile* entry = index < level.tiles.size() ? level.tiles[index].get() : nullptr;
    if (!entry) return;

    // Kept as a copy because the entry changes below, while score, effect and sound belong to the
    // element that was hit.
    const ElementType element = entry->elementType;
    const auto take = [&](std::vector<Engine::Ref<Engine::GameObject>>& objects) {
        if (index >= objects.size()) return;
        if (Engine::GameObject* object = objects[index].get()) ReturnToItsPool(*object);
        objects[index] = {};
    };
    switch (element) {
        case ElementType::Honey:
            take(honeys);
            entry->elementType = ElementType::None;
            break;
        case ElementType::Syrup1:
            take(syrups1);
            entry->elementType = ElementType::None;
            break;
        case ElementType::Syrup2: {
            // Strong syrup thins to weak syrup: it takes two hits.
            Engine::GameObject* weak = nullptr;
            if (const TilePool* pieces = tilePool.get(); pieces && pieces->syrup1Pool)
                weak = pieces->syrup1Pool->GetObject();
            if (weak) {
                // The position is read before take() sends the strong syrup back to its pool.
                const Engine::GameObject* strong = index < syrups2.size() ? syrups2[index].get() : nullptr;
                weak->transform().SetPosition(strong ? strong->transform().position() : tilePositions[index]);
                if (auto* renderer = weak->GetComponent<Engine::SpriteRenderer>())
                    renderer->sortingOrder = kWeakSyrupSortingOrder;
            }
            take(syrups2);
            // The entry moves on even if no weak object could be had, so the next hit still finds
            // Syrup1 and clears it.
            entry->elementType = ElementType::Syrup1;
            if (index < syrups1.size()) syrups1[index] = weak;
            break;
        }
        case ElementType::Ice:
            take(ices);
            entry->elementType = ElementType::None;
            break;
        case ElementType::None:
            // Nothing was hit, so nothing is counted, scored or played.
            return;
    }

    gameState.AddElement(element);
    UpdateScore(gameConfig.GetElementScore(element));
    if (const FxPool* effects = fxPool.get()) {
        if (Core::ObjectPool* pool = effects->GetElementExplosion(element)) {
            if (Engine::GameObject* effect = pool->GetObject())
                effect->transform().SetPosition(tilePositions[index]);
        }
    }
    PlayBoardSound(ElementSound(element));
}

// Breaks blocks directly beside a piece, not diagonally, and the piece itself if it is one. After
// a striped or wrapped candy went off this is skipped, and only blocks within the explosion's own
// reach go.
void GameBoard::DestroySpecialBlocks(Tile* tile, bool didAnySpecialCandyExplode) {
    if (didAnySpecialCandyExplode || !tile) return;
    const int x = tile->x;
    const int y = tile->y;
    DestroySpecialBlocksInternal(GetTile(x - 1, y));
    DestroySpecialBlocksInternal(GetTile(x + 1, y));
    DestroySpecialBlocksInternal(GetTile(x, y + 1));
    DestroySpecialBlocksInternal(GetTile(x, y - 1));
    DestroySpecialBlocksInternal(tile);
    UpdateDestroyedAllChocolates();
}

void GameBoard::DestroySpecialBlocksInternal(Tile* tile) {
    // IsBlocker() is what makes the cast to SpecialBlock below valid, so it must be tested first.
    if (!tile || !tile->IsBlocker() || !tile->destructable) return;
    const auto* block = static_cast<const SpecialBlock*>(tile);
    if (CellIndexOf(tile) >= 0) {
        gameState.AddSpecialBlock(block->type);
        UpdateScore(GetTileScore(gameConfig, *tile));
        if (FxPool* effects = fxPool.get()) tile->ShowExplosionFx(*effects);
        ReturnTileToPool(tile);
    }
    if (block->type == SpecialBlockType::Chocolate) {
        explodedChocolate = true;
        PlayBoardSound("Chocolate");
    } else if (block->type == SpecialBlockType::Marshmallow) {
        PlayBoardSound("Marshmallow");
    }
}

void GameBoard::UpdateDestroyedAllChocolates() {
    // Chocolate only ever grows from chocolate, so once none is left none comes back.
    if (gameState.destroyedAllChocolates) return;
    for (const TileRef& tile : grid_.tiles()) {
        if (tile && tile->IsChocolate()) return;
    }
    // Set only when the loop has met no chocolate on the board.
    gameState.destroyedAllChocolates = true;
}

void GameBoard::ExplodeTileNonRecursive(Tile* tile) {
    StartRoutine(ExplodeTileNonRecursiveWithDelay(TileRef(tile), kNonRecursiveExplosionDelay));
}

void GameBoard::ExplodeTileNonRecursiveWithoutDelay(Tile* tile) {
    StartRoutine(ExplodeTileNonRecursiveWithDelay(TileRef(tile), 0));
}

// Holds a handle instead of a pointer, because the piece may be gone when the wait ends.
// "Non-recursive" means that Explode() is not asked, so the piece goes alone and sets off no
// others.
Engine::Routine GameBoard::ExplodeTileNonRecursiveWithDelay(TileRef tile, float waitTime) {
    co_await Engine::Wait(waitTime);
    Tile* piece = tile.get();
    if (!piece) co_return;
    // Collectables and pieces that cannot be destroyed stay, and no gravity is started for them.
    if (piece->IsCollectable() || !piece->destructable) co_return;
    if (CellIndexOf(piece) >= 0) {
        if (piece->IsChocolate()) explodedChocolate = true;
        UpdateScore(ShowAndCountExplosion(*piece));
        DestroyElements(piece);
        ReturnTileToPool(piece);
        UpdateDestroyedAllChocolates();
        RefreshGoals();
        PlayBoardSound("CandyMatch");
    }
    // Also runs when the piece had already left the board during the wait.
    StartRoutine(ApplyGravityAsync(0));
}

void GameBoard::ExplodeGeneratedTiles(std::vector<TileRef> genTiles) {
    StartRoutine(ExplodeGeneratedTilesAsync(std::move(genTiles)));
}

// The list is taken by value so that it lives in the coroutine through the wait. Gravity starts
// once, after the last piece, and not once for each.
Engine::Routine GameBoard::ExplodeGeneratedTilesAsync(std::vector<TileRef> genTiles) {
    co_await Engine::Wait(kGeneratedTilesDelay);
    for (const TileRef& tile : genTiles) {
        if (Tile* piece = tile.get()) ExplodeTile(piece, false);
    }
    StartRoutine(ApplyGravityAsync(kGeneratedTilesSettleDelay));
}

// Sends a beam from the first piece to the second. Only the positions at this moment are used, so
// the pieces may vanish during the flight.
void GameBoard::ColorBombApplyAnimation(Tile* tile1, Tile* tile2) {
    if (!tile1 || !tile2 || remainingMovesObj.empty()) return;
    Engine::Engine& engine = Engine::Engine::Get();
    if (!engine.HasTemplate(remainingMovesObj)) return;
    Engine::GameObject* beam = engine.Instantiate(remainingMovesObj);
    if (!beam) return;
    beam->transform().SetPosition(tile1->transform().position());
    beam->name = "moveLeft" + std::to_string(randomIdx);
    go = beam;
    goAry.emplace_back(beam);
    Engine::Tweens::MoveTo(*beam, tile2->transform().position(), kBombBeamSeconds)
        .SetEase(Engine::Ease::Linear);
    Invoke(
        "DisableAllBombParticles", [this] { DisableAllBombParticles(); }, kBombTrailSeconds);
}

void GameBoard::DisableAllBombParticles() {
    for (const auto& ref : goAry) {
        Engine::GameObject* beam = ref.get();
        // Only the first child is switched off, and the beam object itself stays active. Beams
        // that are gone or have no children are passed over.
        if (beam && !beam->children().empty()) beam->children().front()->SetActive(false);
    }
}

}  // namespace Lumora::Game::Common
