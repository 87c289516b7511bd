/*
 * Ties each member to its JSON field name; changing a string here changes the file format, not
 * just the code.
 */
#include "game/common/ResolutionOverride.h"

#include "game/common/JsonFields.h"

namespace Lumora::Game::Common {

void ResolutionOverride::Describe(JsonFields& fields) {
    fields.Field("name", name);
    fields.Field("width", width);
    fields.Field("height", height);
    fields.Field("zoomLevel", zoomLevel);
    fields.Field("canvasScalingMatch", canvasScalingMatch);
}

}  // namespace Lumora::Game::Common
