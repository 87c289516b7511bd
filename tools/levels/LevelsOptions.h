#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Lumora::Tools::Levels {

inline constexpr int kExitSuccess = 0;
// check found a broken level; rate could not play a level through.
inline constexpr int kExitFaults = 1;
inline constexpr int kExitUsage = 2;
// A folder or file that cannot be read, a manifest that cannot be written.
inline constexpr int kExitFiles = 3;

enum class TableFormat { Text, Json };

struct LevelsOptions {
    enum class Command { Check, Rate };
    Command command = Command::Check;
    // check: folders and files; rate: at most one folder. Empty: the game's own levels.
    std::vector<std::string> paths;
    int plays = 20;
    std::uint64_t seed = 1;
    // 0 for no bound.
    int firstLevel = 0;
    int lastLevel = 0;
    TableFormat format = TableFormat::Text;
    bool writeManifest = false;
};

struct ParsedLevelsOptions {
    std::optional<LevelsOptions> options;
    bool helpRequested = false;
    // Why the command line was refused.
    std::string error;
};

ParsedLevelsOptions ParseLevelsOptions(std::span<const std::string_view> args);
std::string LevelsSynopsis();
std::string LevelsUsage();

}  // namespace Lumora::Tools::Levels
