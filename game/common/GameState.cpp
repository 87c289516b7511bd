/*
 * Returns a level attempt to its starting state, rebuilding each counter map so that kinds not yet
 * collected are listed with a zero.
 */
#include "game/common/GameState.h"

namespace Lumora::Game::Common {

namespace {

template <NamedEnum E>
void ResetCounters(std::map<E, int>& counters) {
    counters.clear();
    ForEachEnum<E>([&](E value) { counters[value] = 0; });
}

}  // namespace

void GameState::Reset() {
    score = 0;
    ResetCounters(collectedCandies);
    ResetCounters(collectedElements);
    ResetCounters(collectedSpecialBlocks);
    ResetCounters(collectedCollectables);
    destroyedAllChocolates = false;
}

}  // namespace Lumora::Game::Common
