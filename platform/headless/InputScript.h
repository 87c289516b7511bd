#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace Lumora::Platform {

// One timed input event; positions are in the 1080 x 1920 reference space.
struct InputEvent {
    enum class Kind { Down, Move, Up, Back, Text, Wheel };
    double time = 0;
    Kind kind = Kind::Down;
    Engine::Vec2 position;
    std::string text;
    float wheel = 0;  // notches, positive away from the player
};

struct InputScript {
    std::vector<InputEvent> events;  // in time order

    // One event a line: "<seconds> down X Y", "move X Y", "up X Y", "back", "text \"...\"",
    // "wheel X Y NOTCHES";
    // '#' starts a comment. On a bad line, `error` names it and nothing is returned.
    static std::optional<InputScript> Parse(std::string_view text, std::string* error = nullptr);
};

}  // namespace Lumora::Platform
