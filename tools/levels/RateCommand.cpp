/*
 * Plays the levels of a folder many times over and reports how the measured figures sit with the
 * designed bands. RunRate reads the folder, narrows it to the requested range, hands the levels to
 * RateLevels with a progress callback, and prints the resulting table as text or JSON. A manifest
 * is optional for printing: without one the rows lack a name and a band. The table goes to out
 * while progress, errors and the closing line go to err. Writing the figures back to the manifest
 * comes last, after the table has been printed.
 */
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iomanip>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/engine/Resources.h"
#include "tools/levels/LevelFiles.h"
#include "tools/levels/LevelRating.h"
#include "tools/levels/LevelStage.h"
#include "tools/levels/LevelsCommands.h"
#include "tools/levels/Manifest.h"
#include "tools/sim/ToolRuntime.h"

namespace Lumora::Tools::Levels {

namespace {

namespace fs = std::filesystem;

// How the measured win rate sits with the designed band: "ok", "low", "high", "<15%" for a level
// that strands players, "-" without a band.
std::string Fit(const MeasuredFigures& figures, const ManifestEntry* entry) {
    // Tested before the band, so a level under the floor shows the floor even when it has no
    // manifest entry or when its band would merely call it low.
    if (figures.WinPercent() < kLeastWinPercent)
        return "<" + std::to_string(static_cast<int>(kLeastWinPercent)) + "%";
    // No entry and an entry whose band FindBand does not resolve end alike, as "-".
    const DifficultyBand* band = entry ? FindBand(entry->band) : nullptr;
    if (!band) return "-";
    // Both limits belong to the band, and the unrounded figure is compared. With a band of 40 to
    // 60, exactly 60 is "ok", while 60.04 is "high" although the text table prints it as 60.0.
    if (figures.WinPercent() < band->minWinPercent) return "low";
    if (figures.WinPercent() > band->maxWinPercent) return "high";
    return "ok";
}

// With std::fixed the precision counts digits after the point, so 7 at one decimal gives "7.0" and
// the columns keep their shape.
std::string Fixed(double value, int decimals) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(decimals) << value;
    return text.str();
}

void PrintText(const std::vector<MeasuredFigures>& table, const Manifest* manifest, std::ostream& out) {
    out << "level  plays   wins    win%    left  stars  band    fit   name\n";
    for (const MeasuredFigures& figures : table) {
        const ManifestEntry* entry = manifest ? manifest->Find(figures.level) : nullptr;
        // A width holds for the next item only, so each column sets its own. Left alignment stays
        // in force until changed, hence the switch back to right before the next row's numbers.
        out << std::setw(5) << figures.level << std::setw(7) << figures.plays << std::setw(7) << figures.wins
            << std::setw(8) << Fixed(figures.WinPercent(), 1) << std::setw(8)
            << (figures.movesLeft ? Fixed(*figures.movesLeft, 1) : "-") << std::setw(7)
            << (figures.stars ? Fixed(*figures.stars, 2) : "-") << "  " << std::left << std::setw(8)
            << (entry ? entry->band : "-") << std::setw(6) << Fit(figures, entry) << std::right
            << (entry ? entry->name : "");
        if (figures.stalled > 0) out << " (" << figures.stalled << " stalled)";
        out << "\n";
    }
}

void PrintJson(const std::vector<MeasuredFigures>& table, const Manifest* manifest,
               const LevelsOptions& options, std::ostream& out) {
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    for (const MeasuredFigures& figures : table) {
        const ManifestEntry* entry = manifest ? manifest->Find(figures.level) : nullptr;
        nlohmann::ordered_json line = {{"level", figures.level}};
        // Name and band are left out when the level has no manifest entry, whereas movesLeft and
        // stars below stay present as null when there is no figure. Readers of the JSON have to
        // handle both forms.
        if (entry) line["name"] = entry->name;
        if (entry) line["band"] = entry->band;
        line["plays"] = figures.plays;
        line["wins"] = figures.wins;
        line["winPercent"] = figures.WinPercent();
        // One branch is spelled out as a JSON value so that the conditional has a common type;
        // nullptr then converts to a JSON null.
        line["movesLeft"] = figures.movesLeft ? nlohmann::ordered_json(*figures.movesLeft) : nullptr;
        line["stars"] = figures.stars ? nlohmann::ordered_json(*figures.stars) : nullptr;
        line["stalled"] = figures.stalled;
        line["fit"] = Fit(figures, entry);
        levels.push_back(std::move(line));
    }
    out << nlohmann::ordered_json{{"seed", options.seed},
                                  {"plays", options.plays},
                                  {"levels", std::move(levels)}}
               .dump(2)
        << "\n";
}

// A bar on the terminal while the plays run; nothing when stderr is a file or a pipe.
class ProgressBar {
public:
    // The terminal test looks at the process's own stderr, whatever stream is passed as err.
    explicit ProgressBar(std::ostream& err) : err_(err), shown_(::isatty(STDERR_FILENO) == 1) {}
    // Ends the bar's line, so that the next message starts on a line of its own. A bar that was
    // not drawn adds nothing.
    ~ProgressBar() {
        if (drawn_) err_ << "\n";
    }
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void Show(int done, int total) {
        if (!shown_ || total <= 0) return;
        constexpr int kWidth = 40;
        const int filled = done * kWidth / total;
        // Redraws only when another cell fills, since plays can far outnumber cells. With 1000
        // plays a cell stands for 25: play 24 gives 24 * 40 / 1000 = 0 cells, play 25 gives 1. The
        // last play is drawn regardless, so the count ends at the total.
        if (drawn_ && filled == filled_ && done != total) return;
        filled_ = filled;
        drawn_ = true;
        // The carriage return draws over the previous bar without clearing it, which works because
        // the text does not get shorter as done grows.
        err_ << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
             << std::string(static_cast<std::size_t>(kWidth - filled), '.') << "] " << done << "/" << total
             << " plays" << std::flush;
    }

private:
    std::ostream& err_;
    bool shown_;
    bool drawn_ = false;
    int filled_ = -1;
};

}  // namespace

int RunRate(const LevelsOptions& options, const std::string& resourceRoot, std::ostream& out,
            std::ostream& err) {
    Engine::Resources::SetRoot(resourceRoot);
    const QuietLog log("lumora-levels", err);
    // The path is what gets opened; the label is what messages show, so the default folder appears
    // as "Levels" rather than with its full resource path.
    const std::string path =
        options.paths.empty() ? (fs::path(resourceRoot) / "Levels").string() : options.paths[0];
    const std::string label = options.paths.empty() ? "Levels" : options.paths[0];
    // With an error code the test returns false instead of throwing, so a path that is missing or
    // cannot be examined gets the same message as a plain file.
    std::error_code failed;
    if (!fs::is_directory(path, failed)) {
        err << "lumora-levels: rate takes a folder of levels; " << label << " is none\n";
        return kExitUsage;
    }
    std::string error;
    const std::optional<LevelFolder> folder = ReadLevelFolder(path, label, error);
    if (!folder) {
        err << "lumora-levels: cannot read the folder " << label << ": " << error << "\n";
        return kExitFiles;
    }
    std::vector<LevelFile> levels;
    for (const LevelFile& level : folder->levels) {
        // A first level of 0 means no range was given and takes the whole folder; otherwise both
        // ends are included.
        if (options.firstLevel == 0 ||
            (level.number >= options.firstLevel && level.number <= options.lastLevel))
            levels.push_back(level);
    }
    // Each number in the range needs a file, and the first gap ends the command before any play.
    // For 3-6 without 5.json, the message names 5.
    if (options.firstLevel != 0) {
        for (int number = options.firstLevel; number <= options.lastLevel; ++number) {
            const bool found = std::any_of(levels.begin(), levels.end(), [number](const LevelFile& level) {
                return level.number == number;
            });
            if (found) continue;
            err << "lumora-levels: --levels " << options.firstLevel << "-" << options.lastLevel << ": "
                << label << " has no " << number << ".json\n";
            return kExitUsage;
        }
    }
    if (levels.empty()) {
        err << "lumora-levels: " << label << " holds no level file\n";
        return kExitFiles;
    }
    std::optional<Manifest> manifest;
    if (folder->manifest) {
        // Faults found in the manifest are collected but not reported here; they do not stop a
        // rating.
        std::vector<LevelFault> ignored;
        manifest = ReadManifest(*folder->manifest, ignored);
    }

    // A steady clock, so a change of the system time during a long rating does not distort the
    // duration.
    const auto start = std::chrono::steady_clock::now();
    std::optional<std::vector<MeasuredFigures>> table;
    {
        // The block ends the bar and then the stage, in reverse order of construction, before
        // anything below writes to err. The table is declared outside so that it outlives them.
        LevelStage stage;
        ProgressBar bar(err);
        table = RateLevels(
            stage, levels, options.plays, options.seed,
            [&bar](int done, int total) { bar.Show(done, total); }, error);
    }
    if (!table) {
        err << "lumora-levels: " << error << "\n";
        return kExitFaults;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const Manifest* entries = manifest ? &*manifest : nullptr;
    if (options.format == TableFormat::Json) {
        PrintJson(*table, entries, options, out);
    } else {
        PrintText(*table, entries, out);
    }
    err << "lumora-levels: rated " << levels.size() << " level" << (levels.size() == 1 ? "" : "s") << " x "
        << options.plays << " plays in " << Fixed(seconds, 1) << " s\n";

    // The table is already out by now, so a failed write changes the exit status but loses no
    // measurements.
    if (options.writeManifest) {
        const fs::path file = fs::path(path) / Manifest::kFileName;
        if (!WriteMeasuredFigures(file, *table, options.seed, error)) {
            err << "lumora-levels: " << (fs::path(label) / Manifest::kFileName).string()
                << ": the figures were not written: " << error << "\n";
            return kExitFiles;
        }
        err << "lumora-levels: wrote the figures into " << (fs::path(label) / Manifest::kFileName).string()
            << "\n";
    }
    return kExitSuccess;
}

}  // namespace Lumora::Tools::Levels
