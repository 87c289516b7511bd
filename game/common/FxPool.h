#pragma once

#include <array>

#include "core/ObjectPool.h"
#include "game/common/LevelEnums.h"
#include "game/common/StripedCandy.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

namespace Lumora::Game::Common {

using PoolRef = Engine::Ref<Core::ObjectPool>;

// The pools of explosion and praise effects of one level scene.
class FxPool : public Engine::Behaviour {
public:
    PoolRef spawnParticles;
    PoolRef blueCandyExplosion;
    PoolRef greenCandyExplosion;
    PoolRef orangeCandyExplosion;
    PoolRef purpleCandyExplosion;
    PoolRef redCandyExplosion;
    PoolRef yellowCandyExplosion;
    PoolRef horizontalStripedCandyExplosion;
    PoolRef verticalStripedCandyExplosion;
    PoolRef wrappedCandyExplosion;
    PoolRef colorBombExplosion;
    PoolRef honeyExplosion;
    PoolRef iceExplosion;
    PoolRef syrupExplosion;
    PoolRef marshmallowExplosion;
    PoolRef chocolateExplosion;
    PoolRef collectableExplosion;
    PoolRef complimentTextPool;

    // Built on waking from the fields above.
    std::array<PoolRef, kCandyColorCount> candyExplosions;
    // By ElementType; None has no pool.
    std::array<PoolRef, EnumCount<ElementType>()> elementExplosions;
    // By SpecialBlockType; Unbreakable has no pool.
    std::array<PoolRef, EnumCount<SpecialBlockType>()> specialBlockExplosions;

    // Null where there is no pool: callers then show nothing.
    Core::ObjectPool* GetCandyExplosionPool(CandyColor color) const;
    Core::ObjectPool* GetStripedCandyExplosionPool(StripeDirection direction) const;
    Core::ObjectPool* GetElementExplosion(ElementType element) const;
    Core::ObjectPool* GetSpecialBlockExplosion(SpecialBlockType type) const;

    // Every pool named above, once each.
    template <class F>
    void ForEachPool(F&& f) const {
        for (const PoolRef* pool : AllPools()) {
            if (Core::ObjectPool* p = pool->get()) f(*p);
        }
    }

protected:
    void Awake() override;

private:
    std::array<const PoolRef*, 18> AllPools() const;
};

}  // namespace Lumora::Game::Common
