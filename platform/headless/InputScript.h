#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/BoundedFile.h"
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
    // A script of a long session is a few hundred kilobytes.
    static constexpr Engine::FileLimit kFileLimit{"an input script", 16u << 20};
    // The latest time an event may have: an hour of game time, far more than a test or a
    // demonstration plays, while its frames still fit any counter and a run ends in minutes.
    static constexpr double kMaxTime = 3600;

    std::vector<InputEvent> events;  // in time order

    // One event a line: "<seconds> down X Y", "move X Y", "up X Y", "back", "text \"...\"",
    // "wheel X Y NOTCHES"; '#' starts a comment. Times are finite, from 0 to kMaxTime, and never
    // earlier than the line before. On a bad line, `error` names it and nothing is returned.
    static std::optional<InputScript> Parse(std::string_view text, std::string* error = nullptr);
    // Reads and parses a script file; `error` says why one is refused ("line 3: ...", "it is a
    // directory ...").
    static std::optional<InputScript> Load(const std::string& file, std::string& error);
};

}  // namespace Lumora::Platform
