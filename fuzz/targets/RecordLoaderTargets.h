/*
 * Feeds arbitrary bytes as JSON text to the level and configuration loaders and checks what comes
 * back. Both entry points load under a fixed resource name and hand the result to CheckLoadResult,
 * which settles whether the input counts as accepted or rejected. Only an accepted record is read
 * further, through the same accessors and lookups that other code can call on it.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/LoadResult.h"
#include "fuzz/targets/FuzzTarget.h"
#include "game/common/EnumNames.h"
#include "game/common/GameConfiguration.h"
#include "game/common/Level.h"
#include "game/common/LevelEnums.h"

// The level and configuration readers: any text ends in a whole record or in an error that names the
// resource; a loaded record can be read without surprises.
namespace Lumora::Fuzz {

template <class T>
FuzzOutcome CheckLoadResult(const Core::LoadResult<T>& result, std::string_view resourceName) {
    if (result) {
        Require(result.Error().empty(), "a loaded record carries no error");
        return FuzzOutcome::Accepted;
    }
    const std::string& error = result.Error();
    // The prefix test comes first, so the substr position is known to lie within the text. For
    // "Levels/1", eight characters long, the error needs at least eleven: the name, a colon and a
    // space, and one character of reason.
    Require(error.starts_with(resourceName) && error.size() > resourceName.size() + 2 &&
                error.substr(resourceName.size(), 2) == ": ",
            "a failed load says which resource failed and why");
    return FuzzOutcome::Rejected;
}

inline FuzzOutcome FuzzLevel(const std::uint8_t* data, std::size_t size) {
    constexpr std::string_view kResource = "Levels/1";
    const auto result = Game::Common::Level::FromJsonText(AsText(data, size), kResource);
    const FuzzOutcome outcome = CheckLoadResult(result, kResource);
    if (outcome == FuzzOutcome::Accepted) {
        const Game::Common::Level& level = result.Value();
        for (const auto& tile : level.tiles) {
            Require(tile != nullptr, "a null cell entry reads as a bare cell");
        }
        for (const auto& goal : level.goals) {
            // This must come before the text form is asked for, which dereferences the goal.
            Require(goal != nullptr, "a null goal is rejected");
            Require(!goal->ToString().empty(), "every goal has a text form");
        }
    }
    return outcome;
}

inline FuzzOutcome FuzzConfig(const std::uint8_t* data, std::size_t size) {
    using namespace Game::Common;
    constexpr std::string_view kResource = GameConfiguration::ResourcePath;
    const auto result = GameConfiguration::FromJsonText(AsText(data, size), kResource);
    const FuzzOutcome outcome = CheckLoadResult(result, kResource);
    if (outcome == FuzzOutcome::Accepted) {
        // The lookups skip null overrides and must answer for every category and listed screen size.
        const GameConfiguration& configuration = result.Value();
        // The results of these lookups are dropped on purpose: the check is that each call
        // completes on whatever values the record holds.
        static_cast<void>(configuration.GetTileScore(std::nullopt));
        // The cast from index to enumerator relies on the enumerators being numbered from 0
        // without gaps, one for each name.
        for (std::size_t i = 0; i < EnumInfo<TileScoreType>::names.size(); ++i) {
            static_cast<void>(configuration.GetTileScore(static_cast<TileScoreType>(i)));
        }
        for (std::size_t i = 0; i < EnumInfo<ElementType>::names.size(); ++i) {
            static_cast<void>(configuration.GetElementScore(static_cast<ElementType>(i)));
        }
        for (const ResolutionOverride& screen : configuration.resolutionOverrides) {
            static_cast<void>(configuration.GetZoomLevel(screen.width, screen.height));
            static_cast<void>(configuration.GetCanvasScalingMatch(screen.width, screen.height));
        }
    }
    return outcome;
}

}  // namespace Lumora::Fuzz
