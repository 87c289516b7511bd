/*
 * Makes level tile records from a type name and hands their fields to a JsonFields visitor. Create
 * looks the name up in kTileTypes, whose functions build the matching class behind a LevelTile
 * pointer. The virtual Describe then reaches the concrete class's fields; HoleTile adds none and
 * uses the base version.
 */
#include "game/common/LevelTile.h"

#include "game/common/JsonFields.h"

namespace Lumora::Game::Common {

namespace {

// A new tile class needs a row here, and the array size raised with it, before Create can make it.
constexpr std::array<RecordType<LevelTile>, 6> kTileTypes = {{
    {LevelTile::TypeName, &CreateRecord<LevelTile, LevelTile>},
    {CandyTile::TypeName, &CreateRecord<LevelTile, CandyTile>},
    {SpecialCandyTile::TypeName, &CreateRecord<LevelTile, SpecialCandyTile>},
    {SpecialBlockTile::TypeName, &CreateRecord<LevelTile, SpecialBlockTile>},
    {CollectableTile::TypeName, &CreateRecord<LevelTile, CollectableTile>},
    {HoleTile::TypeName, &CreateRecord<LevelTile, HoleTile>},
}};

}  // namespace

std::unique_ptr<LevelTile> LevelTile::Create(std::string_view typeName) {
    return CreateByTypeName(kTileTypes, typeName);
}

void LevelTile::Describe(JsonFields& fields) {
    fields.Field("elementType", elementType);
}

void CandyTile::Describe(JsonFields& fields) {
    // The base runs first, so elementType is described ahead of type.
    LevelTile::Describe(fields);
    fields.Field("type", type);
}

void SpecialCandyTile::Describe(JsonFields& fields) {
    LevelTile::Describe(fields);
    fields.Field("type", type);
}

void SpecialBlockTile::Describe(JsonFields& fields) {
    LevelTile::Describe(fields);
    fields.Field("type", type);
}

void CollectableTile::Describe(JsonFields& fields) {
    LevelTile::Describe(fields);
    fields.Field("type", type);
}

}  // namespace Lumora::Game::Common
