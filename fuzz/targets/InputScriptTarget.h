#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/targets/FuzzTarget.h"
#include "platform/headless/InputScript.h"

// The headless input script: any text is a script of timed events in order, or an error that names
// the line.
namespace Lumora::Fuzz {

inline FuzzOutcome FuzzInputScript(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto script = Platform::InputScript::Parse(AsText(data, size), &error);
    if (!script) {
        Require(error.starts_with("line ") && error.find(": ") != std::string::npos,
                "a rejected script names the bad line and why");
        return FuzzOutcome::Rejected;
    }
    double previous = 0;
    for (const Platform::InputEvent& event : script->events) {
        Require(std::isfinite(event.time) && event.time >= previous, "events come in time order");
        Require(std::isfinite(event.position.x) && std::isfinite(event.position.y),
                "event positions are numbers");
        previous = event.time;
    }
    return FuzzOutcome::Accepted;
}

}  // namespace Lumora::Fuzz
