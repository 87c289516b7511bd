#include <algorithm>
#include <memory>

#include "game/common/BoardSounds.h"
#include "game/common/BoardTemplates.h"
#include "game/common/Combo.h"
#include "game/common/FxPool.h"
#include "game/common/GameBoard.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Input.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/Tween.h"

namespace Lumora::Game::Common {

namespace {

constexpr float kSwapSeconds = 0.25f;
// A refused swap goes there in this time and comes back in as much again.
constexpr float kRefusedLegSeconds = 0.2f;
// The dragged piece is drawn above the others while it moves.
constexpr int kSwappingSortingOrder = 1;

void Trigger(const Tile& tile, std::string_view trigger) {
    tile.FireTrigger(trigger);
}

void MoveTo(Tile& tile, Engine::Vec3 position, float seconds) {
    Engine::Tweens::MoveTo(tile.gameObject(), position, seconds);
}

}  // namespace

void GameBoard::HandleInput() {
    if (inputLocked || currentlySwapping || currentlyAwarding) return;
    const Engine::Vec2 pointer = Engine::Input::pointerPosition();

    // One pick serves the press and the drag of the same frame: same point, same world.
    bool picked = false;
    Tile* underPointer = nullptr;
    if (Engine::Input::pointerDown()) {
        drag = true;
        helpDrag = true;
        underPointer = PickPiece(pointer);
        picked = true;
        if (Tile* piece = underPointer) {
            const int index = CellIndexOf(piece);
            if (index < 0) return;
            if (IsIced(index % width(), index / width())) return;
            if (piece->IsBlocker()) return;
            selectedTile = piece;
            Trigger(*piece, "Pressed");
        }
    }

    if (Engine::Input::pointerUp()) {
        drag = false;
        helpDrag = false;
        if (Tile* selected = selectedTile.get()) Trigger(*selected, "Unpressed");
    }

    if (!drag) return;
    Tile* selected = selectedTile.get();
    if (!selected) return;
    // A selection that has left the board since (a booster took it) is no selection.
    if (CellIndexOf(selected) < 0) {
        selectedTile = {};
        return;
    }
    Tile* target = picked ? underPointer : PickPiece(pointer);
    if (target && target != selected) DragOnto(*selected, *target);
}

Tile* GameBoard::PickPiece(Engine::Vec2 screenPosition) const {
    const Engine::Camera* camera = Engine::Camera::main();
    if (!camera) return nullptr;
    const Engine::Vec3 world = camera->ScreenToWorldPoint(screenPosition);
    Engine::Collider2D* hit = Engine::Physics2D::OverlapPoint({world.x, world.y});
    if (!hit) return nullptr;
    Engine::GameObject& object = hit->gameObject();
    if (object.tag != BoardTemplates::kPieceTag) return nullptr;
    return object.GetComponent<Tile>();
}

void GameBoard::DragOnto(Tile& selected, Tile& target) {
    if (target.IsBlocker()) return;
    Trigger(selected, "Unpressed");
    const int t = CellIndexOf(&target);
    const int s = CellIndexOf(&selected);
    if (t < 0 || s < 0) return;
    const int w = width();
    if (IsIced(t % w, t / w)) return;
    // Only the four direct neighbours; the selection stays and the drag goes on.
    if (!grid_.AreDirectNeighbours(s, t)) return;

    if (std::function<void()> resolve = FindCombo(target, selected)) {
        selected.SetSortingOrder(kSwappingSortingOrder);
        currentlySwapping = true;
        const Engine::Vec3 from = selected.transform().position();
        MoveTo(selected, target.transform().position(), kSwapSeconds);
        MoveTo(target, from, kSwapSeconds);
        ExchangeSwappedPieces(selected, target, false);
        selectedTile = {};
        StartRoutine(ComboSwapRoutine(TileRef(selected), std::move(resolve)));
        PerformMove();
        return;
    }

    const bool matches = std::any_of(possibleSwaps.begin(), possibleSwaps.end(), [&](const Swap& swap) {
        const Tile* a = swap.tileA.get();
        const Tile* b = swap.tileB.get();
        return (a == &target && b == &selected) || (a == &selected && b == &target);
    });
    if (matches) {
        selected.SetSortingOrder(kSwappingSortingOrder);
        currentlySwapping = true;
        const Engine::Vec3 from = selected.transform().position();
        MoveTo(selected, target.transform().position(), kSwapSeconds);
        MoveTo(target, from, kSwapSeconds);
        swapDirection = s % w == t % w ? SwapDirection::Vertical : SwapDirection::Horizontal;
        ExchangeSwappedPieces(selected, target, true);
        selectedTile = {};
        possibleSwaps = DetectPossibleSwaps();
        StartRoutine(MatchingSwapRoutine(TileRef(selected), TileRef(target)));
        PerformMove();
        return;
    }

    // Neighbours that make nothing: there and back, and no move is spent.
    selected.SetSortingOrder(kSwappingSortingOrder);
    currentlySwapping = true;
    MoveTo(selected, tilePositions[static_cast<std::size_t>(t)], kRefusedLegSeconds);
    MoveTo(target, tilePositions[static_cast<std::size_t>(s)], kRefusedLegSeconds);
    StartRoutine(RefusedSwapRoutine(TileRef(selected), TileRef(target)));
    selectedTile = {};
    PlayBoardSound("Error");
}

void GameBoard::ExchangeSwappedPieces(Tile& selected, Tile& target, bool recordColors) {
    const int s = CellIndexOf(&selected);
    const int t = CellIndexOf(&target);
    const int w = width();
    const int sx = s % w, sy = s / w, tx = t % w, ty = t / w;
    SetTile(&target, sx, sy);
    target.x = sx;
    target.y = sy;
    SetTile(&selected, tx, ty);
    selected.x = tx;
    selected.y = ty;

    lastSelectedTile = &selected;
    lastSelectedTileX = tx;
    lastSelectedTileY = ty;
    lastOtherSelectedTile = &target;
    lastOtherSelectedTileX = sx;
    lastOtherSelectedTileY = sy;
    if (!recordColors) return;
    if (const auto color = selected.candyColor()) lastSelectedCandyColor = *color;
    if (const auto color = target.candyColor()) lastOtherSelectedCandyColor = *color;
}

// The swap's completion is timed by the board, not by the tween: a piece taken off the board
// mid-swap stops its tween, and the board must not stay busy for it.
Engine::Routine GameBoard::MatchingSwapRoutine(TileRef selected, TileRef target) {
    co_await Engine::Wait(kSwapSeconds);
    currentlySwapping = false;
    if (Tile* piece = selected.get()) piece->SetSortingOrder(0);
    HandleMatches(true);
}

Engine::Routine GameBoard::ComboSwapRoutine(TileRef selected, std::function<void()> resolve) {
    co_await Engine::Wait(kSwapSeconds);
    currentlySwapping = false;
    if (Tile* piece = selected.get()) piece->SetSortingOrder(0);
    resolve();
}

Engine::Routine GameBoard::RefusedSwapRoutine(TileRef selected, TileRef target) {
    co_await Engine::Wait(kRefusedLegSeconds);
    // Back to the cells they hold, wherever that is now.
    for (const TileRef& ref : {selected, target}) {
        Tile* piece = ref.get();
        const int index = CellIndexOf(piece);
        if (index >= 0) MoveTo(*piece, tilePositions[static_cast<std::size_t>(index)], kRefusedLegSeconds);
    }
    co_await Engine::Wait(kRefusedLegSeconds);
    currentlySwapping = false;
    if (Tile* piece = selected.get()) piece->SetSortingOrder(0);
    for (const TileRef& ref : {selected, target}) {
        if (Tile* piece = ref.get()) piece->transform().SetLocalRotation(0);
    }
}

std::function<void()> GameBoard::FindCombo(Tile& target, Tile& selected) {
    std::shared_ptr<Combo> combo = comboDetector.GetCombo(&target, &selected);
    if (!combo) return {};
    return [this, combo] { combo->Resolve(*this, tiles(), fxPool.get()); };
}

void GameBoard::PerformMove() {
    CheckHelp();
    ClearSuggestedMatch();
    if (level.limitType != LimitType::Moves) return;
    currentLimit = std::max(0, currentLimit - 1);
    UpdateLimitText();
}

void GameBoard::CheckHelp() {
    // The tutorials of the first levels dismiss their step on a move made with the finger still down.
    if (!helpDrag) return;
    if (helpMove) helpMove();
}

}  // namespace Lumora::Game::Common
