/*
 * Turns a goal into the sprite path and the number that a goal display shows. Both functions test
 * the goal's concrete type with a chain of dynamic casts and end in a fallback, so a goal kind
 * without a cast gets the star picture or an amount of 0 rather than an error.
 */
#include "game/ui/GoalPicture.h"

#include "game/common/EnumNames.h"
#include "game/common/LevelEnums.h"

namespace Lumora::Game::UI {

using namespace Common;

std::string GoalPicture(const Goal& goal) {
    // Candy paths are the enum's name plus "Candy"; the three kinds below use the name as it is.
    if (const auto* g = dynamic_cast<const CollectCandyGoal*>(&goal))
        return "Game/" + std::string(Common::ToString(g->candyType)) + "Candy";
    if (const auto* g = dynamic_cast<const CollectElementGoal*>(&goal))
        return "Game/" + std::string(Common::ToString(g->elementType));
    if (const auto* g = dynamic_cast<const CollectSpecialBlockGoal*>(&goal))
        return "Game/" + std::string(Common::ToString(g->specialBlockType));
    if (const auto* g = dynamic_cast<const CollectCollectableGoal*>(&goal))
        return "Game/" + std::string(Common::ToString(g->collectableType));
    if (dynamic_cast<const DestroyAllChocolateGoal*>(&goal)) return "Game/Chocolate";
    // A score goal ends up here too, as no cast above matches it.
    return "UI/Star";
}

int GoalAmount(const Goal& goal) {
    if (const auto* g = dynamic_cast<const CollectCandyGoal*>(&goal)) return g->amount;
    if (const auto* g = dynamic_cast<const CollectElementGoal*>(&goal)) return g->amount;
    if (const auto* g = dynamic_cast<const CollectSpecialBlockGoal*>(&goal)) return g->amount;
    if (const auto* g = dynamic_cast<const CollectCollectableGoal*>(&goal)) return g->amount;
    if (const auto* g = dynamic_cast<const ReachScoreGoal*>(&goal)) return g->score;
    return 0;
}

}  // namespace Lumora::Game::UI
