#include <algorithm>
#include <vector>

#include "game/common/BoardDisplay.h"
#include "game/common/BoardSounds.h"
#include "game/common/Booster.h"
#include "game/common/BoosterButton.h"
#include "game/common/FxPool.h"
#include "game/common/GameBoard.h"
#include "game/common/ProgressKeys.h"
#include "game/common/SpecialBlock.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Tween.h"

namespace Lumora::Game::Common {

namespace {

constexpr float kSwitchSeconds = 0.25f;
// The switched piece is drawn above the others while it moves.
constexpr int kSwitchingSortingOrder = 1;
constexpr float kGiftAttemptSeconds = 1.2f;

// Pieces a tap booster cannot be used on; the booster stays armed.
// A tap booster leaves unbreakable blocks and collectables alone and stays armed.
bool RefusesTapBooster(const Tile& tile) {
    return tile.IsCollectable() || tile.IsUnbreakable();
}

}  // namespace

void GameBoard::RequestBoosterMode(BoosterButton& button) {
    if (armBoosterMode) {
        armBoosterMode(button);
    } else {
        OnBoosterModeEnabled();
    }
}

void GameBoard::LeaveBoosterMode() {
    if (disarmBoosterMode) {
        disarmBoosterMode();
    } else {
        OnBoosterModeDisabled();
    }
}

void GameBoard::OnBoosterModeEnabled() {
    StopSuggestedMatchRoutine();
    ClearSuggestedMatch();
}

void GameBoard::OnBoosterModeDisabled() {
    // Arming stopped the idle hint. A used booster settles the board, which starts it again; a booster
    // left unused must start it itself, or a board without a usable swap would never regenerate.
    if (inputLocked || settlingRoutines_ > 0 || currentlyAwarding || suggestedMatchRoutine) return;
    RestartSuggestedMatchRoutine();
}

Tile* GameBoard::BoardPieceAt(Engine::Vec2 screenPosition) const {
    Tile* piece = PickPiece(screenPosition);
    return CellIndexOf(piece) >= 0 ? piece : nullptr;
}

void GameBoard::HandleBoosterInput(BoosterButton& button) {
    if (!Engine::Input::pointerDown()) return;
    Tile* piece = BoardPieceAt(Engine::Input::pointerPosition());
    if (!piece) {
        LeaveBoosterMode();
        return;
    }
    if (RefusesTapBooster(*piece)) return;

    const TileRef touched(piece);
    if (const Booster* booster = Booster::ForType(button.boosterType)) {
        booster->Resolve(*this, *piece);
        ConsumeBooster(button);
        StartRoutine(ApplyGravityAsync(0));
    }
    LeaveBoosterMode();
    // The touch goes on from the touched piece only while it is still on the board: a piece a booster
    // took went back to its pool and may come back as any other piece.
    selectedTile = CellIndexOf(touched.get()) >= 0 ? touched : TileRef();
}

void GameBoard::HandleSwitchBoosterInput(BoosterButton& button) {
    const Engine::Vec2 pointer = Engine::Input::pointerPosition();
    // One armed switch exchanges once: touches during its exchange are not a second one.
    if (Engine::Input::pointerDown() && !switchingViaBooster_) {
        drag = true;
        Tile* piece = BoardPieceAt(pointer);
        if (!piece) {
            LeaveBoosterMode();
            return;
        }
        selectedTile = piece;
    }
    if (Engine::Input::pointerUp()) drag = false;
    if (!drag || switchingViaBooster_) return;

    Tile* selected = selectedTile.get();
    if (!selected || CellIndexOf(selected) < 0) return;
    Tile* other = BoardPieceAt(pointer);
    if (!other || other == selected) return;
    const int s = CellIndexOf(selected);
    const int t = CellIndexOf(other);
    if (!grid_.AreDirectNeighbours(s, t)) return;

    selected->SetSortingOrder(kSwitchingSortingOrder);
    // To the cells' centres rather than where the pieces are: one of them may still be falling.
    for (Tile* piece : {selected, other}) Engine::Tweens::Cancel(piece->gameObject());
    Engine::Tweens::MoveTo(selected->gameObject(), tilePositions[static_cast<std::size_t>(t)], kSwitchSeconds)
        .SetEase(Engine::Ease::Linear);
    Engine::Tweens::MoveTo(other->gameObject(), tilePositions[static_cast<std::size_t>(s)], kSwitchSeconds)
        .SetEase(Engine::Ease::Linear);
    // A four made by the switch is striped the way the switch went, as a swap's is.
    swapDirection = s % width() == t % width() ? SwapDirection::Vertical : SwapDirection::Horizontal;
    ExchangeSwappedPieces(*selected, *other, true);
    selectedTile = {};
    possibleSwaps = DetectPossibleSwaps();
    switchingViaBooster_ = true;
    StartRoutine(
        SwitchBoosterRoutine(TileRef(selected), Engine::Ref<BoosterButton>(&button), button.boosterType));
}

// Timed by the board, not by the tween: a piece taken off the board mid-switch stops its tween, and
// booster mode must end all the same.
Engine::Routine GameBoard::SwitchBoosterRoutine(TileRef selected, Engine::Ref<BoosterButton> button,
                                                BoosterType type) {
    co_await Engine::Wait(kSwitchSeconds);
    switchingViaBooster_ = false;
    if (Tile* piece = selected.get()) piece->SetSortingOrder(0);
    LeaveBoosterMode();
    // Without a match the board still settles: a piece switched above an empty cell falls, a
    // collectable switched to the bottom is collected, and the resting board gets its hint and end check.
    if (!HandleMatches(true)) StartRoutine(ApplyGravityAsync(0));
    if (BoosterButton* shown = button.get()) {
        ConsumeBooster(*shown);
    } else {
        UseBoosterStock(type);
    }
}

int GameBoard::UseBoosterStock(BoosterType type) {
    const IntKey key = BoosterKeys::NumBoosters(type);
    // The buttons arm only with stock, so 0 here means the stock changed under an armed booster.
    const int left = std::max(0, key.Get() - 1);
    key.Set(left);
    return left;
}

void GameBoard::ConsumeBooster(BoosterButton& button) {
    button.UpdateAmount(UseBoosterStock(button.boosterType));
}

void GameBoard::ExplodeTileViaBooster(Tile* tile) {
    std::vector<Tile*> explodedTiles;
    ExplodeTileRecursive(tile, explodedTiles);

    int score = 0;
    for (Tile* piece : explodedTiles) {
        if (CellIndexOf(piece) >= 0) {
            if (FxPool* effects = fxPool.get()) piece->ShowExplosionFx(*effects);
            score += GetTileScore(gameConfig, *piece);
            DestroyElements(piece);
            // A blocker is counted here, through its own cell; it may leave the board doing so.
            DestroySpecialBlocks(piece, false);
            if (CellIndexOf(piece) >= 0) ReturnTileToPool(piece);
        }
        PlayBoardSound("CandyMatch");
    }
    UpdateScore(score);
    RefreshGoals();
}

Engine::Routine GameBoard::GiftABoosterAtStartingOfTheLevel() {
    for (;;) {
        co_await Engine::Wait(kGiftAttemptSeconds);
        const int cells = width() * height();
        const bool anyPlainCandy = std::any_of(grid_.tiles().begin(), grid_.tiles().end(),
                                               [](const TileRef& tile) { return IsNormalCandy(tile.get()); });
        // Drawing on would never end.
        if (cells <= 0 || !anyPlainCandy) {
            Engine::Log::Info("Booster gift dropped: no plain candy on the board");
            co_return;
        }
        randomIdx = Engine::Random::Range(0, cells);
        Tile* candy = GetTile(randomIdx % width(), randomIdx / width());
        const bool lands = IsNormalCandy(candy);
        if (lands) PlaceGiftedCandy(*candy);
        PlayBoardSound("BoosterAward");
        if (lands) co_return;
    }
}

void GameBoard::PlaceGiftedCandy(Tile& candy) {
    const int x = randomIdx % width();
    const int y = randomIdx / width();
    const CandyColor ownColor = candy.candyColor().value_or(CandyColor::Blue);
    ReturnTileToPool(&candy);
    myNum = Engine::Random::Range(0, 4);
    switch (myNum) {
        case 0:
            CreateHorizontalStripedTile(x, y, GetRandomCandyColor().value_or(ownColor));
            break;
        case 1:
            CreateVerticalStripedTile(x, y, GetRandomCandyColor().value_or(ownColor));
            break;
        case 2:
            CreateWrappedTile(x, y, GetRandomCandyColor().value_or(ownColor));
            break;
        default:
            CreateColorBomb(x, y);
            break;
    }
}

}  // namespace Lumora::Game::Common
