/*
 * Spends the moves left over at the end of a level: each one turns a random plain candy into a
 * special candy, then the specials are exploded one by one. A single coroutine drives this, and
 * hands the cell being converted to its helpers through randomIdx and tempCandyTile, so two awards
 * must not overlap. While currentlyAwarding is set, settles drop pieces but neither resolve
 * matches nor unlock input. The awardStarted and awardFinished callbacks, where set, bracket the
 * visible part.
 */
#include <algorithm>

#include "game/common/BoardSounds.h"
#include "game/common/Candy.h"
#include "game/common/GameBoard.h"
#include "game/common/GameplayConstants.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Tween.h"

namespace Lumora::Game::Common {

namespace {

// Before the award popup opens, and how long it shows before the first move is converted.
constexpr double kAwardStartDelay = 1.0;
constexpr double kAwardPopupTime = 1.5;
// The flying move effect reaches its candy in this time; its trail goes out a little later.
constexpr float kMoveFlightSeconds = 0.05f;
constexpr double kMoveTrailSeconds = 0.25;

}  // namespace

void GameBoard::AwardSpecialCandies() {
    awardRoutine_ = StartRoutine(AwardSpecialCandiesAsync());
}

// A stored handle alone does not prove the routine is alive, so the scheduler is asked as well,
// and only once the engine is known to exist.
bool GameBoard::AwardRunning() const {
    return awardRoutine_ && Engine::Engine::Exists() &&
           Engine::Engine::Get().routines().IsRunning(awardRoutine_);
}

std::optional<int> GameBoard::PickAwardCell() const {
    const std::vector<TileRef>& cells = tiles();
    const bool anyPlainCandy = std::any_of(cells.begin(), cells.end(),
                                           [](const TileRef& tile) { return IsNormalCandy(tile.get()); });
    if (!anyPlainCandy) return std::nullopt;
    // Uniform over the cells, redrawn until one holds a plain candy; there is one, so this ends.
    const int count = static_cast<int>(cells.size());
    for (;;) {
        const int index = Engine::Random::Range(0, count);
        if (IsNormalCandy(cells[static_cast<std::size_t>(index)].get())) return index;
    }
}

// The first candy is converted 1.0 + 1.5 = 2.5 seconds after the flag goes up.
Engine::Routine GameBoard::AwardSpecialCandiesAsync() {
    currentlyAwarding = true;
    co_await Engine::Wait(kAwardStartDelay);
    if (awardStarted) awardStarted();
    co_await Engine::Wait(kAwardPopupTime);
    if (Candy* candy = Candy::instance.get()) candy->SetCandyLayer();

    while (currentLimit >= 1) {
        const std::optional<int> pick = PickAwardCell();
        // Moves that find no plain candy to turn into a special one stay unconverted.
        if (!pick) break;
        randomIdx = *pick;
        const int x = randomIdx % width();
        const int y = randomIdx / width();
        tempCandyTile = GetTile(x, y);
        // The cell is emptied now, but the candy stays out of the pool until the flight ends,
        // because the effect needs its position as a target.
        SetTile(nullptr, x, y);
        RemainingMovesAnimation();
        co_await Engine::Wait(kMoveFlightSeconds);

        CandyColor pickedColor = CandyColor::Blue;
        if (Tile* candy = tempCandyTile.get()) {
            // The colour is read before the candy goes back to the pool, where it may be reused;
            // blue stands in if the candy is gone or has no colour.
            pickedColor = candy->candyColor().value_or(pickedColor);
            ReturnTileToPool(candy);
        }
        tempCandyTile = {};
        CreateAwardedCandy(x, y, pickedColor);
        PlayBoardSound("BoosterAward");
        --currentLimit;
        UpdateLimitText();
        co_await Engine::Wait(GameplayConstants::TimeBetweenRewardedCandiesCreation);
    }

    co_await ExplodeAwardedCandiesAsync();
    // Cleared before the callback, so AwardRunning is already false when awardFinished runs.
    awardRoutine_ = {};
    if (awardFinished) awardFinished();
}

void GameBoard::CreateAwardedCandy(int x, int y, CandyColor fallbackColor) {
    if (level.awardedSpecialCandyType == AwardedSpecialCandyType::Wrapped) {
        CreateWrappedTile(x, y, GetRandomCandyColor().value_or(fallbackColor));
        return;
    }
    // The upper bound is exclusive, so the draw is 0 or 1 and both stripe directions are equally
    // likely.
    const bool horizontal = Engine::Random::Range(0, 2) == 0;
    const CandyColor color = GetRandomCandyColor().value_or(fallbackColor);
    if (horizontal) {
        CreateHorizontalStripedTile(x, y, color);
    } else {
        CreateVerticalStripedTile(x, y, color);
    }
}

Tile* GameBoard::FirstSpecialCandy() const {
    for (const TileRef& tile : tiles()) {
        if (IsSpecialCandy(tile.get())) return tile.get();
    }
    return nullptr;
}

Engine::Routine GameBoard::ExplodeAwardedCandiesAsync() {
    // Searched afresh on each pass, since a blast can take other specials with it and gravity
    // moves the rest during the wait.
    while (Tile* special = FirstSpecialCandy()) {
        ExplodeTile(special, false);
        StartRoutine(ApplyGravityAsync(0));
        // Every explosion takes its own piece; one that did not would hold the award here for good.
        if (CellIndexOf(special) >= 0) co_return;
        co_await Engine::Wait(GameplayConstants::TimeBetweenRewardedCandiesExplosion);
    }
}

void GameBoard::RemainingMovesAnimation() {
    if (remainingMovesObj.empty() || !Engine::Engine::Get().HasTemplate(remainingMovesObj)) return;
    const Tile* target = tempCandyTile.get();
    Engine::GameObject* effect = Engine::Instantiate(remainingMovesObj);
    if (!effect) return;
    effect->name = "moveLeft" + std::to_string(randomIdx);
    if (const Engine::GameObject* start = movesTextPos.get()) {
        effect->transform().SetPosition(start->transform().position());
    }
    go = effect;
    // Without a target the effect stays at its start.
    if (target) Engine::Tweens::MoveTo(*effect, target->transform().position(), kMoveFlightSeconds);
    // The trail callback runs about 0.2 seconds after the landing, by which time the effect may be
    // gone, so it holds a Ref and checks it.
    Engine::Ref<Engine::GameObject> flying(effect);
    Invoke(
        "RemainingMovesTrail",
        [flying] {
            const Engine::GameObject* object = flying.get();
            if (object && !object->children().empty()) object->children().front()->SetActive(false);
        },
        kMoveTrailSeconds);
}

}  // namespace Lumora::Game::Common
