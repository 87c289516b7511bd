#pragma once

#include <array>

#include "core/ObjectPool.h"
#include "game/common/FxPool.h"
#include "game/common/LevelEnums.h"
#include "game/common/StripedCandy.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

namespace Lumora::Game::Common {

// The levels that open with a tutorial, while its turn has come (GameEnums::ShowHelp).
inline constexpr int kFirstTutorialLevel = 1;
inline constexpr int kLastTutorialLevel = 4;

// The pools of pieces, cell elements and background squares of one level scene. Its object carries
// every piece on the board.
class TilePool : public Engine::Behaviour {
public:
    // The one made last.
    static inline Engine::Ref<TilePool> instance;

    PoolRef blueCandyPool;
    PoolRef greenCandyPool;
    PoolRef orangeCandyPool;
    PoolRef purpleCandyPool;
    PoolRef redCandyPool;
    PoolRef yellowCandyPool;

    PoolRef blueHorizontalStripedCandyPool;
    PoolRef greenHorizontalStripedCandyPool;
    PoolRef orangeHorizontalStripedCandyPool;
    PoolRef purpleHorizontalStripedCandyPool;
    PoolRef redHorizontalStripedCandyPool;
    PoolRef yellowHorizontalStripedCandyPool;

    PoolRef blueVerticalStripedCandyPool;
    PoolRef greenVerticalStripedCandyPool;
    PoolRef orangeVerticalStripedCandyPool;
    PoolRef purpleVerticalStripedCandyPool;
    PoolRef redVerticalStripedCandyPool;
    PoolRef yellowVerticalStripedCandyPool;

    PoolRef blueWrappedCandyPool;
    PoolRef greenWrappedCandyPool;
    PoolRef orangeWrappedCandyPool;
    PoolRef purpleWrappedCandyPool;
    PoolRef redWrappedCandyPool;
    PoolRef yellowWrappedCandyPool;

    PoolRef colorBombCandyPool;

    PoolRef honeyPool;
    PoolRef icePool;
    PoolRef syrup1Pool;
    PoolRef syrup2Pool;

    PoolRef marshmallowPool;
    PoolRef chocolatePool;
    PoolRef unbreakablePool;

    PoolRef cherryPool;
    PoolRef watermelonPool;

    PoolRef lightBgTilePool;
    PoolRef darkBgTilePool;

    // Built on waking from the fields above, in CandyColor, SpecialBlockType and CollectableType order.
    std::array<PoolRef, kCandyColorCount> candies;
    std::array<PoolRef, kCandyColorCount> horizontalStripedCandies;
    std::array<PoolRef, kCandyColorCount> verticalStripedCandies;
    std::array<PoolRef, kCandyColorCount> wrappedCandies;
    std::array<PoolRef, EnumCount<SpecialBlockType>()> specialBlocks;
    std::array<PoolRef, EnumCount<CollectableType>()> collectables;

    Core::ObjectPool* GetCandyPool(CandyColor color) const;
    Core::ObjectPool* GetWrappedCandyPool(CandyColor color) const;
    Core::ObjectPool* GetStripedCandyPool(StripeDirection direction, CandyColor color) const;
    Core::ObjectPool* GetSpecialBlockPool(SpecialBlockType type) const;
    Core::ObjectPool* GetCollectablePool(CollectableType type) const;
    // The pool of the element objects of one kind; null for None.
    Core::ObjectPool* GetElementPool(ElementType element) const;

    // Every pool named above, once each.
    template <class F>
    void ForEachPool(F&& f) const {
        for (const PoolRef* pool : AllPools()) {
            if (Core::ObjectPool* p = pool->get()) f(*p);
        }
    }

    // Level n (1 to 4) whose tutorial is still due (progress n - 1) locks the board's candies a second
    // after the scene starts, until the tutorial hands them back.
    void PrepareTutorial(int levelNumber, int tutorialProgress);
    // Collects every copy of every plain-candy pool into the board's AllcandiesAry and
    // switches their colliders off.
    void AddCandiesToArrayAndDisableBoxCollider();

protected:
    void Awake() override;
    void Start() override;

private:
    std::array<const PoolRef*, 36> AllPools() const;
};

}  // namespace Lumora::Game::Common
