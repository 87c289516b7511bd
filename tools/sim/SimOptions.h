#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Lumora::Tools::Sim {

enum class OutputFormat { Text, Json };

struct SimOptions {
    std::string levelFile;
    // Empty: the game's own configuration resource.
    std::string configFile;
    std::uint64_t seed = 0;
    OutputFormat format = OutputFormat::Text;
};

struct ParsedOptions {
    std::optional<SimOptions> options;
    bool helpRequested = false;
    // Why the command line was refused; empty otherwise.
    std::string error;
};

// The arguments after the program name.
ParsedOptions ParseSimOptions(std::span<const std::string_view> args);
// The synopsis line, and the full help.
std::string SimSynopsis();
std::string SimUsage();

}  // namespace Lumora::Tools::Sim
