/*
 * Turns a folder into a sorted list of numbered level files plus the faults of the folder as a
 * whole. Each directory entry is skipped, set aside as the manifest, faulted for its name or kept
 * as a level; the kept ones are then walked once for gaps. Bad names and gaps are gathered as
 * faults beside the levels, while a folder that cannot be opened gives nothing and sets the error.
 */
#include "tools/levels/LevelFiles.h"

#include <algorithm>
#include <charconv>

#include "tools/levels/Manifest.h"

namespace Lumora::Tools::Levels {

int LevelNumberOf(const std::filesystem::path& file) {
    if (file.extension() != ".json") return 0;
    const std::string stem = file.stem().string();
    // The resource path is the plain decimal number, so a leading zero names no level.
    if (stem.empty() || stem.front() == '0' || stem.size() > 7) return 0;
    int number = 0;
    const auto [end, error] = std::from_chars(stem.data(), stem.data() + stem.size(), number);
    // from_chars stops at the first character it cannot use, so the whole stem must be consumed:
    // "7a" parses as 7 but gives 0. The length cap above keeps the value well inside an int.
    return error == std::errc() && end == stem.data() + stem.size() ? number : 0;
}

std::optional<LevelFolder> ReadLevelFolder(const std::filesystem::path& path, const std::string& label,
                                           std::string& error) {
    namespace fs = std::filesystem;
    LevelFolder folder;
    folder.path = path;
    folder.label = label;
    std::error_code failed;
    fs::directory_iterator entries(path, failed);
    if (failed) {
        error = failed.message();
        return std::nullopt;
    }
    const auto labelOf = [&](const fs::path& name) { return (fs::path(label) / name).string(); };
    for (const fs::directory_entry& entry : entries) {
        const fs::path name = entry.path().filename();
        if (name.extension() != ".json" || entry.is_directory(failed)) continue;
        if (name == Manifest::kFileName) {
            folder.manifest = entry.path();
            continue;
        }
        const int number = LevelNumberOf(name);
        if (number == 0) {
            folder.faults.push_back({labelOf(name),
                                     {"name",
                                      "a level file is named by its number alone (\"7.json\"); the game "
                                      "never loads this one"}});
            continue;
        }
        folder.levels.push_back({entry.path(), labelOf(name), number});
    }
    // Directory order is unspecified, and the gap walk below needs ascending numbers.
    std::ranges::sort(folder.levels, {}, &LevelFile::number);
    int expected = 1;
    for (const LevelFile& level : folder.levels) {
        // With 1, 2 and 5 present, level 5 meets an expected 3 and the fault names "3.json to
        // 4.json".
        if (level.number > expected) {
            const std::string missing =
                level.number - 1 == expected
                    ? std::to_string(expected) + ".json"
                    : std::to_string(expected) + ".json to " + std::to_string(level.number - 1) + ".json";
            folder.faults.push_back({label,
                                     {"numbering", "no " + missing + ": the levels must be numbered 1 to " +
                                                       std::to_string(folder.levels.back().number) +
                                                       " without gaps, or the map stops at the gap"}});
        }
        // Counting resumes after the level found, so one gap gives one fault.
        expected = level.number + 1;
    }
    if (folder.levels.empty()) folder.faults.push_back({label, {"numbering", "holds no level file"}});
    return folder;
}

}  // namespace Lumora::Tools::Levels
