/*
 * Maps the keys of a level's JSON onto the fields of Level. FromJsonText starts from a default
 * Level and calls Describe on it, so a key the file omits keeps the default from the header.
 */
#include "game/common/Level.h"

#include "game/common/JsonFields.h"

namespace Lumora::Game::Common {

std::string Level::ResourcePath(int levelNumber) {
    return "Levels/" + std::to_string(levelNumber);
}

Core::LoadResult<Level> Level::FromJsonText(std::string_view text, std::string_view resourceName) {
    // The qualifier is needed: inside this member, a plain FromJsonText would find the member
    // itself, which hides the namespace's template.
    return Common::FromJsonText<Level>(text, resourceName);
}

void Level::Describe(JsonFields& fields) {
    fields.Field("id", id);
    fields.Field("width", width);
    fields.Field("height", height);
    // Before the cells: their list is what a huge board would fill memory with.
    if (width > kMaxSide || height > kMaxSide) {
        fields.Fail("the board is " + std::to_string(width) + " x " + std::to_string(height) +
                    " cells; a board may be at most " + std::to_string(kMaxSide) + " x " +
                    std::to_string(kMaxSide));
    }
    // A null cell must still fill its slot, because a cell's index encodes its x and y. A null
    // goal fails the load instead.
    fields.Field("tiles", tiles, NullEntry::BareBase);
    fields.Field("limitType", limitType);
    fields.Field("limit", limit);
    fields.Field("goals", goals, NullEntry::Reject);
    fields.Field("availableColors", availableColors);
    fields.Field("score1", score1);
    fields.Field("score2", score2);
    fields.Field("score3", score3);
    fields.Field("awardSpecialCandies", awardSpecialCandies);
    fields.Field("awardedSpecialCandyType", awardedSpecialCandyType);
    fields.Field("collectableChance", collectableChance);
    fields.Field("availableBoosters", availableBoosters);
}

}  // namespace Lumora::Game::Common
