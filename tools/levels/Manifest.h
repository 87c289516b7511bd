#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/levels/LevelChecks.h"

namespace Lumora::Tools::Levels {

// The difficulty a level is designed for, as the share of plays a fair player wins.
struct DifficultyBand {
    std::string_view name;
    double minWinPercent = 0;
    double maxWinPercent = 100;
};

inline constexpr std::array<DifficultyBand, 3> kDifficultyBands = {{
    {"easy", 90, 100},
    {"medium", 50, 90},
    {"hard", 25, 75},
}};

// Below this share of wins a level strands players, whatever its band.
inline constexpr double kLeastWinPercent = 15;

const DifficultyBand* FindBand(std::string_view name);

// What the designer says of one level.
struct ManifestEntry {
    int level = 0;
    std::string name;
    std::string intent;
    std::string band;
};

// The campaign's companion file beside the level files: {"levels": [{"level": 1, "name": ...,
// "intent": ..., "band": ..., "measured": {...}}, ...]}.
struct Manifest {
    static constexpr std::string_view kFileName = "manifest.json";
    std::vector<ManifestEntry> entries;

    const ManifestEntry* Find(int level) const;
};

// Reads the manifest and checks every entry; what is wrong goes to `faults` (check "manifest").
// Nothing when the file cannot be read as a manifest at all.
std::optional<Manifest> ReadManifest(const std::filesystem::path& file, std::vector<LevelFault>& faults);

// One level's figures from a rating.
struct MeasuredFigures {
    int level = 0;
    int plays = 0;
    int wins = 0;
    // Plays the player could not bring to an end (counted as lost): a sign of a broken level.
    int stalled = 0;
    // Means over the won plays; nothing without a win.
    std::optional<double> movesLeft;
    std::optional<double> stars;

    double WinPercent() const { return plays > 0 ? 100.0 * wins / plays : 0; }
};

// Writes the figures into the manifest's entries under "measured" (with the plays and seed they came
// from), adding an entry for a level that has none and keeping everything else in the file as it was.
// A missing manifest is made. The file is replaced whole, never left half-written. False and `error`
// when it cannot be read or written.
bool WriteMeasuredFigures(const std::filesystem::path& file, const std::vector<MeasuredFigures>& figures,
                          std::uint64_t seed, std::string& error);

}  // namespace Lumora::Tools::Levels
