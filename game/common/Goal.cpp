/*
 * Implements the winning conditions of a level. Goal::Create turns a type name into an empty goal,
 * Describe binds that goal's fields to their JSON keys, and IsComplete then tests it against the
 * attempt's GameState. Collecting goals share one counter lookup and one text builder, and differ
 * only in the map and key they use.
 */
#include "game/common/Goal.h"

#include <map>

#include "game/common/GameState.h"
#include "game/common/JsonFields.h"

namespace Lumora::Game::Common {

namespace {

// Maps each full type name to the function that creates that goal. A new goal class needs a row
// here, or Create returns null for its name. The abstract Goal has no row.
constexpr std::array<RecordType<Goal>, 6> kGoalTypes = {{
    {ReachScoreGoal::TypeName, &CreateRecord<Goal, ReachScoreGoal>},
    {CollectCandyGoal::TypeName, &CreateRecord<Goal, CollectCandyGoal>},
    {CollectElementGoal::TypeName, &CreateRecord<Goal, CollectElementGoal>},
    {CollectSpecialBlockGoal::TypeName, &CreateRecord<Goal, CollectSpecialBlockGoal>},
    {CollectCollectableGoal::TypeName, &CreateRecord<Goal, CollectCollectableGoal>},
    {DestroyAllChocolateGoal::TypeName, &CreateRecord<Goal, DestroyAllChocolateGoal>},
}};

// Reads a counter without adding it: the state is const, so operator[] is not available, and a
// missing key counts as 0.
template <class E>
int CountOf(const std::map<E, int>& counters, E key) {
    const auto it = counters.find(key);
    return it == counters.end() ? 0 : it->second;
}

template <NamedEnum E>
std::string CollectText(std::int32_t amount, E what) {
    return "Collect " + std::to_string(amount) + " " + std::string(Common::ToString(what));
}

}  // namespace

std::unique_ptr<Goal> Goal::Create(std::string_view typeName) {
    return CreateByTypeName(kGoalTypes, typeName);
}

void ReachScoreGoal::Describe(JsonFields& fields) {
    fields.Field("score", score);
}

bool ReachScoreGoal::IsComplete(const GameState& state) const {
    // Reaching the target exactly is enough: with a target of 5000, 4999 fails and 5000 passes. A
    // target of 0 is met from the start.
    return state.score >= score;
}

std::string ReachScoreGoal::ToString() const {
    return "Reach " + std::to_string(score) + " points";
}

void CollectCandyGoal::Describe(JsonFields& fields) {
    fields.Field("candyType", candyType);
    fields.Field("amount", amount);
}

bool CollectCandyGoal::IsComplete(const GameState& state) const {
    // Collecting more than asked still completes the goal, and an amount of 0 is complete before
    // anything is collected.
    return CountOf(state.collectedCandies, candyType) >= amount;
}

std::string CollectCandyGoal::ToString() const {
    return CollectText(amount, candyType);
}

void CollectElementGoal::Describe(JsonFields& fields) {
    fields.Field("elementType", elementType);
    fields.Field("amount", amount);
}

bool CollectElementGoal::IsComplete(const GameState& state) const {
    return CountOf(state.collectedElements, elementType) >= amount;
}

std::string CollectElementGoal::ToString() const {
    return CollectText(amount, elementType);
}

void CollectSpecialBlockGoal::Describe(JsonFields& fields) {
    fields.Field("specialBlockType", specialBlockType);
    fields.Field("amount", amount);
}

bool CollectSpecialBlockGoal::IsComplete(const GameState& state) const {
    return CountOf(state.collectedSpecialBlocks, specialBlockType) >= amount;
}

std::string CollectSpecialBlockGoal::ToString() const {
    return CollectText(amount, specialBlockType);
}

void CollectCollectableGoal::Describe(JsonFields& fields) {
    fields.Field("collectableType", collectableType);
    fields.Field("amount", amount);
}

bool CollectCollectableGoal::IsComplete(const GameState& state) const {
    return CountOf(state.collectedCollectables, collectableType) >= amount;
}

std::string CollectCollectableGoal::ToString() const {
    return CollectText(amount, collectableType);
}

void DestroyAllChocolateGoal::Describe(JsonFields& fields) {
    // The flag is a described field like any other, so a record that sets completed to true yields
    // a goal that is already met.
    fields.Field("completed", completed);
}

bool DestroyAllChocolateGoal::IsComplete(const GameState&) const {
    return completed;
}

std::string DestroyAllChocolateGoal::ToString() const {
    return "Destroy all chocolate";
}

}  // namespace Lumora::Game::Common
