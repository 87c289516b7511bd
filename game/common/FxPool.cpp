/*
 * Finds the effect pool for a candy colour, stripe direction, element or blocker. Awake copies the
 * named scene fields into arrays indexed by enumerator value, and the getters read those arrays.
 * The named fields must therefore be set before Awake; a later change to one does not reach the
 * arrays.
 */
#include "game/common/FxPool.h"

namespace Lumora::Game::Common {

namespace {

template <class E, std::size_t N>
Core::ObjectPool* PoolAt(const std::array<PoolRef, N>& pools, E value) {
    // A negative value turns into a huge index, so the single comparison below rejects values on
    // both sides of the range.
    const auto index = static_cast<std::size_t>(value);
    return index < N ? pools[index].get() : nullptr;
}

}  // namespace

void FxPool::Awake() {
    candyExplosions = {blueCandyExplosion,   greenCandyExplosion, orangeCandyExplosion,
                       purpleCandyExplosion, redCandyExplosion,   yellowCandyExplosion};
    // The order must follow the enumerators' values. Both syrup strengths share one pool, and the
    // empty first slot stands for None.
    elementExplosions = {PoolRef(), honeyExplosion, iceExplosion, syrupExplosion, syrupExplosion};
    specialBlockExplosions = {marshmallowExplosion, chocolateExplosion, PoolRef()};
}

Core::ObjectPool* FxPool::GetCandyExplosionPool(CandyColor color) const {
    return PoolAt(candyExplosions, color);
}

Core::ObjectPool* FxPool::GetStripedCandyExplosionPool(StripeDirection direction) const {
    return direction == StripeDirection::Horizontal ? horizontalStripedCandyExplosion.get()
                                                    : verticalStripedCandyExplosion.get();
}

Core::ObjectPool* FxPool::GetElementExplosion(ElementType element) const {
    return PoolAt(elementExplosions, element);
}

Core::ObjectPool* FxPool::GetSpecialBlockExplosion(SpecialBlockType type) const {
    return PoolAt(specialBlockExplosions, type);
}

// Lists the syrup pool once although two elements use it. The array size must equal the number of
// entries, because a slot left over would hold a null pointer that ForEachPool dereferences.
std::array<const PoolRef*, 18> FxPool::AllPools() const {
    return {&spawnParticles,
            &blueCandyExplosion,
            &greenCandyExplosion,
            &orangeCandyExplosion,
            &purpleCandyExplosion,
            &redCandyExplosion,
            &yellowCandyExplosion,
            &horizontalStripedCandyExplosion,
            &verticalStripedCandyExplosion,
            &wrappedCandyExplosion,
            &colorBombExplosion,
            &honeyExplosion,
            &iceExplosion,
            &syrupExplosion,
            &marshmallowExplosion,
            &chocolateExplosion,
            &collectableExplosion,
            &complimentTextPool};
}

}  // namespace Lumora::Game::Common
