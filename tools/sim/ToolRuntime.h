#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "platform/engine/Log.h"

namespace Lumora::Tools {

// While it lives, the engine's warnings and errors go to `err` after the program's name; its
// informational lines would only clutter a tool's output. Without a stream, nothing is shown: the
// tool reports what went wrong itself.
class QuietLog {
public:
    QuietLog(std::string_view program, std::ostream& err);
    QuietLog();
    ~QuietLog();
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

private:
    Engine::Log::Sink previous_;
};

// The game's resources lie beside every program of the build.
std::string ResourceRootBesideProgram(const char* argv0);

}  // namespace Lumora::Tools
