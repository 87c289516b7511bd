#include <vector>

#include "core/ListShuffle.h"
#include "game/common/BoardDisplay.h"
#include "game/common/BoardSounds.h"
#include "game/common/Collectable.h"
#include "game/common/FxPool.h"
#include "game/common/GameBoard.h"
#include "game/common/SpecialBlock.h"
#include "game/common/TilePool.h"
#include "platform/engine/Tween.h"

namespace Lumora::Game::Common {

namespace {

// Every piece takes this long to fall, however far.
constexpr float kFallSeconds = 0.5f;
// From the start of a fall to the next resolution pass: every piece has landed by then.
constexpr float kSettleSeconds = 1.0f;

}  // namespace

// Counts a settle routine for as long as it runs, however it ends.
struct GameBoard::SettleCount {
    explicit SettleCount(GameBoard& owner) : board(&owner) { ++owner.settlingRoutines_; }
    ~SettleCount() {
        if (GameBoard* owner = board.get()) --owner->settlingRoutines_;
    }
    SettleCount(const SettleCount&) = delete;
    SettleCount& operator=(const SettleCount&) = delete;

    Engine::Ref<GameBoard> board;
};

void GameBoard::ApplyGravity() {
    StartRoutine(ApplyGravityAsync(0));
}

Engine::Routine GameBoard::ApplyGravityAsync(float delay) {
    const SettleCount counted(*this);
    ClearSuggestedMatch();
    StopSuggestedMatchRoutine();
    inputLocked = true;
    // Even no delay waits for the next frame, so the pass that started the settle is seen before the fall.
    co_await Engine::Wait(delay);

    ApplyGravityInternal();
    possibleSwaps = DetectPossibleSwaps();
    co_await Engine::Wait(kSettleSeconds);

    if (currentlyAwarding) {
        if (checkEndGame) checkEndGame();
    } else if (!HandleMatches(false) && settlingRoutines_ == 1) {
        // Settles overlap (collectables and combos start their own); the board rests only when the last
        // one under way finds nothing, not while another still has pieces in the air.
        RestBoard();
    }

    if (CheckCollectables()) StartRoutine(ApplyGravityAsync(0));
    if (checkEndGame) checkEndGame();
}

void GameBoard::RestBoard() {
    StopSuggestedMatchRoutine();
    ExpandChocolate();
    inputLocked = false;
    explodedChocolate = false;
    RestartSuggestedMatchRoutine();
}

void GameBoard::ApplyGravityInternal() {
    const int w = width();
    const int h = height();
    // Pass 0 stands for no landing sound.
    if (++fallPass_ == 0) ++fallPass_;
    // Each column is read into a list once: it changes only where this pass moves a piece.
    std::vector<Tile*>& column = columnScratch_;
    column.resize(static_cast<std::size_t>(h));
    const auto readColumn = [&](int x) {
        for (int y = 0; y < h; ++y) column[static_cast<std::size_t>(y)] = GetTile(x, y);
    };
    const auto at = [&](int y) { return column[static_cast<std::size_t>(y)]; };

    // Fall, bottom first, so everything below a piece has already come down.
    for (int x = 0; x < w; ++x) {
        readColumn(x);
        for (int y = h - 1; y >= 0; --y) {
            Tile* piece = at(y);
            if (!piece || piece->IsBlocker()) continue;
            int target = -1;
            for (int r = y; r < h; ++r) {
                const Tile* below = at(r);
                if (!below) {
                    if (!IsHole(x, r)) target = r;
                } else if (below->IsBlocker()) {
                    break;
                }
            }
            if (target < 0) continue;
            column[static_cast<std::size_t>(target)] = piece;
            column[static_cast<std::size_t>(y)] = nullptr;
            SetTile(piece, x, target);
            SetTile(nullptr, x, y);
            // The piece's own row follows the grid at once, so whatever asks for it mid-fall agrees.
            piece->y = target;
            MoveToCell(*piece, x, target, true);
        }
    }

    // Refill: new pieces stack just above the board and drop into the free cells above the first blocker.
    for (int x = 0; x < w; ++x) {
        readColumn(x);
        int free = 0;
        for (int y = 0; y < h; ++y) {
            const Tile* piece = at(y);
            if (piece && piece->IsBlocker()) break;
            if (!piece && !IsHole(x, y)) ++free;
        }
        if (free == 0) continue;
        const Engine::Vec3 top = tilePositions[static_cast<std::size_t>(x)];
        for (int y = 0; y < h && free > 0; ++y) {
            const Tile* current = at(y);
            if (current && current->IsBlocker()) break;
            if (current || IsHole(x, y)) continue;
            Tile* piece = CreateTile(x, y, true);
            --free;
            if (!piece) continue;
            piece->transform().SetPosition({top.x, top.y + tileH * static_cast<float>(free + 1), top.z});
            SetTile(piece, x, y);
            MoveToCell(*piece, x, y, false);
        }
    }
}

void GameBoard::MoveToCell(Tile& tile, int x, int y, bool sounds) {
    const Engine::Vec3 centre = tilePositions[static_cast<std::size_t>(grid_.CellIndex(x, y))];
    // Small enough a capture to be kept without an allocation: the board is the piece's own.
    Engine::Tweens::MoveTo(tile.gameObject(), centre, kFallSeconds)
        .SetEase(Engine::Ease::InQuad)
        .OnComplete([piece = TileRef(&tile), pass = sounds ? fallPass_ : 0u] {
            Tile* landed = piece.get();
            if (!landed) return;
            landed->FireTrigger("Falling");
            GameBoard* owner = landed->board.get();
            // One landing sound for a whole fall pass.
            if (pass == 0 || !owner || owner->fallSoundPass_ == pass) return;
            owner->fallSoundPass_ = pass;
            PlayBoardSound("CandyFalling");
        });
}

bool GameBoard::CheckCollectables() {
    std::vector<Tile*> collected;
    const int w = width();
    for (int x = 0; x < w; ++x) {
        for (int y = height() - 1; y >= 0; --y) {
            Tile* piece = GetTile(x, y);
            if (!piece || piece->IsUnbreakable()) continue;
            if (piece->kind() == PieceKind::Collectable) {
                collected.push_back(piece);
                SetTile(nullptr, x, y);
            }
            break;
        }
    }
    if (collected.empty()) return false;

    const FxPool* effects = fxPool.get();
    for (Tile* piece : collected) {
        gameState.AddCollectable(static_cast<const Collectable*>(piece)->type);
        UpdateScore(GetTileScore(gameConfig, *piece));
        if (Core::ObjectPool* pool = effects ? effects->collectableExplosion.get() : nullptr) {
            if (Engine::GameObject* effect = pool->GetObject())
                effect->transform().SetPosition(piece->transform().position());
        }
        PlayBoardSound("Collectable");
        static_cast<void>(piece->Explode());
        ReturnTileToPool(piece);
    }
    RefreshGoals();
    return true;
}

void GameBoard::ExpandChocolate() {
    // A move that destroyed any chocolate lets none grow.
    if (explodedChocolate) return;
    std::vector<Tile*> chocolates;
    for (const TileRef& tile : grid_.tiles()) {
        if (tile && tile->IsChocolate()) chocolates.push_back(tile.get());
    }
    if (chocolates.empty()) return;
    Core::ListShuffle::Shuffle(chocolates);

    constexpr int kNeighbours[4][2] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
    for (const Tile* chocolate : chocolates) {
        for (const auto& [dx, dy] : kNeighbours) {
            const int x = chocolate->x + dx;
            const int y = chocolate->y + dy;
            Tile* taken = GetTile(x, y);
            if (!taken || taken->IsBlocker()) continue;
            ReturnTileToPool(taken);
            CreateChocolate(x, y);
            PlayBoardSound("ChocolateExpand");
            possibleSwaps = DetectPossibleSwaps();
            return;
        }
    }
}

Tile* GameBoard::CreateChocolate(int x, int y) {
    const TilePool* pieces = tilePool.get();
    if (!pieces || !grid_.Contains(x, y)) return nullptr;
    Tile* chocolate = TakePiece(pieces->chocolatePool.get(), x, y);
    if (!chocolate) return nullptr;
    const Engine::Vec3 centre = tilePositions[static_cast<std::size_t>(grid_.CellIndex(x, y))];
    chocolate->transform().SetPosition(centre);
    SetTile(chocolate, x, y);
    chocolate->FireTrigger("Spawn");
    CreateSpawnParticles({centre.x, centre.y});
    return chocolate;
}

}  // namespace Lumora::Game::Common
