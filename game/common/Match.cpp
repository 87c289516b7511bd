/*
 * Linear searches over a match's few pieces; a match without pieces contains nothing and overlaps
 * nothing.
 */
#include "game/common/Match.h"

#include <algorithm>

namespace Lumora::Game::Common {

bool Match::Contains(const TileRef& tile) const {
    return std::ranges::find(tiles, tile) != tiles.end();
}

bool Match::Overlaps(const Match& other) const {
    return std::ranges::any_of(tiles, [&](const TileRef& tile) { return other.Contains(tile); });
}

}  // namespace Lumora::Game::Common
