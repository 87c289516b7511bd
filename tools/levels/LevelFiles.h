#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/levels/LevelChecks.h"

namespace Lumora::Tools::Levels {

// One level file and how messages name it.
struct LevelFile {
    std::filesystem::path path;
    std::string label;
    // By its name, "7.json"; 0 for a file named otherwise.
    int number = 0;
};

// A folder of level files, as the game reads its "Levels/" resources.
struct LevelFolder {
    std::filesystem::path path;
    std::string label;
    // By number.
    std::vector<LevelFile> levels;
    // Faults of the folder as a whole (numbering, names), each with the label of what it concerns.
    std::vector<std::pair<std::string, LevelFault>> faults;
    // The manifest beside the levels, when there is one.
    std::optional<std::filesystem::path> manifest;
};

// The number of a file named as the game names a level resource: "7.json" is 7; 0 for any other name
// ("07.json", "7.JSON", "seven.json").
int LevelNumberOf(const std::filesystem::path& file);

// Reads the folder: every "*.json" but the manifest is a level file, which must be numbered 1 to N
// without gaps. Nothing, with `error`, when the folder cannot be read.
std::optional<LevelFolder> ReadLevelFolder(const std::filesystem::path& path, const std::string& label,
                                           std::string& error);

}  // namespace Lumora::Tools::Levels
