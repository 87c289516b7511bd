#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "game/common/LevelEnums.h"

namespace Lumora::Game::Common {

class JsonFields;
struct GameState;

// One condition of winning a level; a level is won when all of its goals are complete.
class Goal {
public:
    static constexpr std::string_view TypeName = "Lumora.Game.Common.Goal";

    Goal() = default;
    Goal(const Goal&) = delete;
    Goal& operator=(const Goal&) = delete;
    virtual ~Goal() = default;

    // The goal record named by a full type name; null when the name is no goal record.
    static std::unique_ptr<Goal> Create(std::string_view typeName);
    virtual void Describe(JsonFields& fields) = 0;

    virtual bool IsComplete(const GameState& state) const = 0;
    virtual std::string ToString() const = 0;
};

class ReachScoreGoal : public Goal {
public:
    static constexpr std::string_view TypeName = "Lumora.Game.Common.ReachScoreGoal";
    void Describe(JsonFields& fields) override;
    bool IsComplete(const GameState& state) const override;
    std::string ToString() const override;  // "Reach 5000 points"

    std::int32_t score = 0;
};

class CollectCandyGoal : public Goal {
public:
    static constexpr std::string_view TypeName = "Lumora.Game.Common.CollectCandyGoal";
    void Describe(JsonFields& fields) override;
    bool IsComplete(const GameState& state) const override;
    std::string ToString() const override;  // "Collect 20 Red"

    CandyColor candyType = CandyColor::Blue;
    std::int32_t amount = 0;
};

class CollectElementGoal : public Goal {
public:
    static constexpr std::string_view TypeName = "Lumora.Game.Common.CollectElementGoal";
    void Describe(JsonFields& fields) override;
    bool IsComplete(const GameState& state) const override;
    std::string ToString() const override;  // "Collect 12 Ice"

    ElementType elementType = ElementType::None;
    std::int32_t amount = 0;
};

class CollectSpecialBlockGoal : public Goal {
public:
    static constexpr std::string_view TypeName = "Lumora.Game.Common.CollectSpecialBlockGoal";
    void Describe(JsonFields& fields) override;
    bool IsComplete(const GameState& state) const override;
    std::string ToString() const override;  // "Collect 8 Marshmallow"

    SpecialBlockType specialBlockType = SpecialBlockType::Marshmallow;
    std::int32_t amount = 0;
};

class CollectCollectableGoal : public Goal {
public:
    static constexpr std::string_view TypeName = "Lumora.Game.Common.CollectCollectableGoal";
    void Describe(JsonFields& fields) override;
    bool IsComplete(const GameState& state) const override;
    std::string ToString() const override;  // "Collect 3 Cherry"

    CollectableType collectableType = CollectableType::Cherry;
    std::int32_t amount = 0;
};

// Complete once the board's goal refresh has seen the last chocolate go; it does not read the state.
class DestroyAllChocolateGoal : public Goal {
public:
    static constexpr std::string_view TypeName = "Lumora.Game.Common.DestroyAllChocolateGoal";
    void Describe(JsonFields& fields) override;
    bool IsComplete(const GameState& state) const override;
    std::string ToString() const override;  // "Destroy all chocolate"

    bool completed = false;
};

}  // namespace Lumora::Game::Common
