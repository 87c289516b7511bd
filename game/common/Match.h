#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "game/common/EnumNames.h"
#include "game/common/Tile.h"

namespace Lumora::Game::Common {

enum class MatchType : std::int32_t { Horizontal = 0, Vertical = 1, TShaped = 2, LShaped = 3 };

template <>
struct EnumInfo<MatchType> {
    static constexpr std::string_view typeName = "MatchType";
    static constexpr std::array<std::string_view, 4> names = {"Horizontal", "Vertical", "TShaped", "LShaped"};
};

// A line or shape of equal candies, its pieces in the order they were found.
struct Match {
    MatchType type = MatchType::Horizontal;
    std::vector<TileRef> tiles;

    void AddTile(TileRef tile) { tiles.push_back(tile); }
    bool Contains(const TileRef& tile) const;
    // True when the two matches share a piece.
    bool Overlaps(const Match& other) const;
};

}  // namespace Lumora::Game::Common
