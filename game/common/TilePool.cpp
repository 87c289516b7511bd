/*
 * Hands out the object pool for a requested piece or cell element, and locks the plain candies
 * when a tutorial is due. Awake copies the named pool fields into arrays indexed by enum value,
 * and most getters read those arrays, so they give null until it has run. Start then checks the
 * level and the tutorial progress and may schedule the lock, which walks the same candies array.
 */
#include "game/common/TilePool.h"

#include "game/common/GameBoard.h"
#include "game/common/GameEnums.h"
#include "game/common/PieceComponents.h"

namespace Lumora::Game::Common {

namespace {

template <class E, std::size_t N>
Core::ObjectPool* PoolAt(const std::array<PoolRef, N>& pools, E value) {
    const auto index = static_cast<std::size_t>(value);
    // The unsigned conversion lets one comparison cover both ends: a negative value becomes a huge
    // index and gives null, like one past the end.
    return index < N ? pools[index].get() : nullptr;
}

constexpr double kTutorialLockDelay = 1.0;

}  // namespace

void TilePool::Awake() {
    instance = this;
    // Position is the lookup key, so each list must follow its enum's order. Orange stands third
    // and is found by the colour whose value is 2; swapping two entries would hand out the wrong
    // colour without any error. These are copies, so a field assigned after this point does not
    // reach the arrays.
    candies = {blueCandyPool,   greenCandyPool, orangeCandyPool,
               purpleCandyPool, redCandyPool,   yellowCandyPool};
    horizontalStripedCandies = {blueHorizontalStripedCandyPool,   greenHorizontalStripedCandyPool,
                                orangeHorizontalStripedCandyPool, purpleHorizontalStripedCandyPool,
                                redHorizontalStripedCandyPool,    yellowHorizontalStripedCandyPool};
    verticalStripedCandies = {blueVerticalStripedCandyPool,   greenVerticalStripedCandyPool,
                              orangeVerticalStripedCandyPool, purpleVerticalStripedCandyPool,
                              redVerticalStripedCandyPool,    yellowVerticalStripedCandyPool};
    wrappedCandies = {blueWrappedCandyPool,   greenWrappedCandyPool, orangeWrappedCandyPool,
                      purpleWrappedCandyPool, redWrappedCandyPool,   yellowWrappedCandyPool};
    specialBlocks = {marshmallowPool, chocolatePool, unbreakablePool};
    collectables = {cherryPool, watermelonPool};
}

void TilePool::Start() {
    const GameBoard* board = GameBoard::instance.get();
    // With no board there is no selected level to check, so no tutorial lock is scheduled.
    if (!board) return;
    PrepareTutorial(board->SelectedLevelNumber(), GameEnums::ShowHelp.Get());
}

Core::ObjectPool* TilePool::GetCandyPool(CandyColor color) const {
    return PoolAt(candies, color);
}

Core::ObjectPool* TilePool::GetWrappedCandyPool(CandyColor color) const {
    return PoolAt(wrappedCandies, color);
}

Core::ObjectPool* TilePool::GetStripedCandyPool(StripeDirection direction, CandyColor color) const {
    return direction == StripeDirection::Vertical ? PoolAt(verticalStripedCandies, color)
                                                  : PoolAt(horizontalStripedCandies, color);
}

Core::ObjectPool* TilePool::GetSpecialBlockPool(SpecialBlockType type) const {
    return PoolAt(specialBlocks, type);
}

Core::ObjectPool* TilePool::GetCollectablePool(CollectableType type) const {
    return PoolAt(collectables, type);
}

// Reads the named fields directly instead of an array, so it does not depend on Awake.
Core::ObjectPool* TilePool::GetElementPool(ElementType element) const {
    switch (element) {
        case ElementType::Honey:
            return honeyPool.get();
        case ElementType::Ice:
            return icePool.get();
        case ElementType::Syrup1:
            return syrup1Pool.get();
        case ElementType::Syrup2:
            return syrup2Pool.get();
        case ElementType::None:
            break;
    }
    return nullptr;
}

void TilePool::PrepareTutorial(int levelNumber, int tutorialProgress) {
    if (levelNumber < kFirstTutorialLevel || levelNumber > kLastTutorialLevel) return;
    // Progress must be exactly one behind the level. Level 3 with progress 2 schedules the lock;
    // with progress 3 its tutorial is over, and with progress 1 its turn has not come.
    if (tutorialProgress != levelNumber - 1) return;
    Invoke(
        "AddCandiesToArrayAndDisableBoxCollider", [this] { AddCandiesToArrayAndDisableBoxCollider(); },
        kTutorialLockDelay);
}

void TilePool::AddCandiesToArrayAndDisableBoxCollider() {
    // The board is looked up when the delayed call fires, not when it was scheduled. If there is
    // none, the candies are still made untouchable but are not collected.
    GameBoard* board = GameBoard::instance.get();
    for (const PoolRef& poolRef : candies) {
        Core::ObjectPool* pool = poolRef.get();
        if (!pool) continue;
        // Every copy, not only the first initialSize: a pool that grew for a crowded board has pieces
        // on it past those, and a tutorial must be able to hold them too.
        for (const Engine::Ref<Engine::GameObject>& copy : pool->poolList) {
            Engine::GameObject* candy = copy.get();
            if (!candy) continue;
            // Entries are appended without clearing the list, so a second run would add the same
            // candies again.
            if (board) board->AllcandiesAry.emplace_back(candy->GetComponent<Tile>());
            SetPieceTouchable(*candy, false);
        }
    }
}

// The pointers lead into this object's own fields and are valid only while it lives. A new pool
// field needs an entry here and a larger size in both the declaration and the definition. Raising
// the size without adding the entry leaves a null pointer at the end, which ForEachPool would
// dereference.
std::array<const PoolRef*, 36> TilePool::AllPools() const {
    return {&blueCandyPool,
            &greenCandyPool,
            &orangeCandyPool,
            &purpleCandyPool,
            &redCandyPool,
            &yellowCandyPool,
            &blueHorizontalStripedCandyPool,
            &greenHorizontalStripedCandyPool,
            &orangeHorizontalStripedCandyPool,
            &purpleHorizontalStripedCandyPool,
            &redHorizontalStripedCandyPool,
            &yellowHorizontalStripedCandyPool,
            &blueVerticalStripedCandyPool,
            &greenVerticalStripedCandyPool,
            &orangeVerticalStripedCandyPool,
            &purpleVerticalStripedCandyPool,
            &redVerticalStripedCandyPool,
            &yellowVerticalStripedCandyPool,
            &blueWrappedCandyPool,
            &greenWrappedCandyPool,
            &orangeWrappedCandyPool,
            &purpleWrappedCandyPool,
            &redWrappedCandyPool,
            &yellowWrappedCandyPool,
            &colorBombCandyPool,
            &honeyPool,
            &icePool,
            &syrup1Pool,
            &syrup2Pool,
            &marshmallowPool,
            &chocolatePool,
            &unbreakablePool,
            &cherryPool,
            &watermelonPool,
            &lightBgTilePool,
            &darkBgTilePool};
}

}  // namespace Lumora::Game::Common
