#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Lumora::Game::Common {

class JsonFields;

// Camera zoom and interface scaling for one exact screen size in pixels.
struct ResolutionOverride {
    static constexpr std::string_view TypeName = "Lumora.Game.Common.ResolutionOverride";
    void Describe(JsonFields& fields);

    bool Matches(int screenWidth, int screenHeight) const {
        return width == screenWidth && height == screenHeight;
    }

    std::string name;  // a label for the designer only
    std::int32_t width = 0;
    std::int32_t height = 0;
    float zoomLevel = 0;
    float canvasScalingMatch = 0;
};

}  // namespace Lumora::Game::Common
