#pragma once

#include <memory>
#include <string_view>

#include "game/common/LevelEnums.h"

namespace Lumora::Game::Common {

class JsonFields;

// One cell of a level as the designer placed it. A bare LevelTile is a board cell that starts
// without a piece; the subclasses name what the cell starts with.
class LevelTile {
public:
    static constexpr std::string_view TypeName = "Lumora.Game.Common.LevelTile";

    LevelTile() = default;
    LevelTile(const LevelTile&) = delete;
    LevelTile& operator=(const LevelTile&) = delete;
    virtual ~LevelTile() = default;

    // The record named by a full type name ("Lumora.Game.Common.CandyTile"); null when none is a LevelTile.
    static std::unique_ptr<LevelTile> Create(std::string_view typeName);
    virtual void Describe(JsonFields& fields);

    ElementType elementType = ElementType::None;
};

class CandyTile : public LevelTile {
public:
    static constexpr std::string_view TypeName = "Lumora.Game.Common.CandyTile";
    void Describe(JsonFields& fields) override;

    CandyType type = CandyType::BlueCandy;
};

class SpecialCandyTile : public LevelTile {
public:
    static constexpr std::string_view TypeName = "Lumora.Game.Common.SpecialCandyTile";
    void Describe(JsonFields& fields) override;

    SpecialCandyType type = SpecialCandyType::BlueCandyHorizontalStriped;
};

class SpecialBlockTile : public LevelTile {
public:
    static constexpr std::string_view TypeName = "Lumora.Game.Common.SpecialBlockTile";
    void Describe(JsonFields& fields) override;

    SpecialBlockType type = SpecialBlockType::Marshmallow;
};

class CollectableTile : public LevelTile {
public:
    static constexpr std::string_view TypeName = "Lumora.Game.Common.CollectableTile";
    void Describe(JsonFields& fields) override;

    CollectableType type = CollectableType::Cherry;
};

// Not part of the board: no piece, no background, nothing falls into it.
class HoleTile : public LevelTile {
public:
    static constexpr std::string_view TypeName = "Lumora.Game.Common.HoleTile";
};

}  // namespace Lumora::Game::Common
