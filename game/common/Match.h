#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/InlineVector.h"
#include "game/common/EnumNames.h"
#include "game/common/Tile.h"

namespace Lumora::Game::Common {

enum class MatchType : std::int32_t { Horizontal = 0, Vertical = 1, TShaped = 2, LShaped = 3 };

template <>
struct EnumInfo<MatchType> {
    static constexpr std::string_view typeName = "MatchType";
    static constexpr std::array<std::string_view, 4> names = {"Horizontal", "Vertical", "TShaped", "LShaped"};
};

// A line or shape of equal candies, its pieces in the order they were found. Most hold three to
// seven pieces; the scans make and drop them on every pass, so they keep eight in place.
struct Match {
    // User-provided, so that making one does not first clear the room for its pieces.
    Match() {}  // NOLINT(modernize-use-equals-default)
    explicit Match(MatchType matchType) : type(matchType) {}

    MatchType type = MatchType::Horizontal;
    Core::InlineVector<TileRef, 8> tiles;

    void AddTile(TileRef tile) { tiles.push_back(tile); }
    bool Contains(const TileRef& tile) const;
    // True when the two matches share a piece.
    bool Overlaps(const Match& other) const;
};

}  // namespace Lumora::Game::Common
