#pragma once

#include <map>

#include "game/common/LevelEnums.h"

namespace Lumora::Game::Common {

// The counters of one attempt at a level.
struct GameState {
    GameState() { Reset(); }

    // Score 0, every counter present at 0, chocolate not yet cleared.
    void Reset();

    void AddCandy(CandyColor color) { ++collectedCandies[color]; }
    void AddElement(ElementType element) { ++collectedElements[element]; }
    void AddSpecialBlock(SpecialBlockType block) { ++collectedSpecialBlocks[block]; }
    void AddCollectable(CollectableType collectable) { ++collectedCollectables[collectable]; }

    int score = 0;
    std::map<CandyColor, int> collectedCandies;
    std::map<ElementType, int> collectedElements;
    std::map<SpecialBlockType, int> collectedSpecialBlocks;
    std::map<CollectableType, int> collectedCollectables;
    bool destroyedAllChocolates = false;
};

}  // namespace Lumora::Game::Common
