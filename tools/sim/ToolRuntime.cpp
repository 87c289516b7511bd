/*
 * Swaps the engine's log sink for a tool's own while an object lives, and finds the resources
 * folder from the program's path.
 */
#include "tools/sim/ToolRuntime.h"

#include <filesystem>

namespace Lumora::Tools {

// The sink keeps its own copy of the prefix but only a reference to `err`, so the stream must
// outlive this object.
QuietLog::QuietLog(std::string_view program, std::ostream& err)
    : previous_(Engine::Log::SetSink(
          [prefix = std::string(program) + ": ", &err](Engine::LogLevel level, std::string_view line) {
              if (level != Engine::LogLevel::Info) err << prefix << line << '\n';
          })) {}

QuietLog::QuietLog() : previous_(Engine::Log::SetSink([](Engine::LogLevel, std::string_view) {})) {}

// Nested objects must end in reverse order, or an older sink replaces a newer one.
QuietLog::~QuietLog() {
    Engine::Log::SetSink(std::move(previous_));
}

// On Linux the link names the binary itself, however it was started; `argv0` is the fallback. A
// program at /build/lumora-sim gives /build/resources.
std::string ResourceRootBesideProgram(const char* argv0) {
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) program = std::filesystem::absolute(argv0, error);
    return (program.parent_path() / "resources").string();
}

}  // namespace Lumora::Tools
