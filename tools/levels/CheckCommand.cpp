/*
 * Checks level files and manifests and turns what it finds into printed lines and an exit code.
 * RunCheck first sorts its targets into level files and manifests, collecting folder and manifest
 * faults on the way, and then runs CheckLevelFile over the gathered levels with one shared stage.
 * Findings go into a single list of reports that is printed at the end, so the output keeps the
 * order in which they were found. A path that cannot be read or does not exist ends the run early
 * with kExitFiles, before the collected reports are printed.
 */
#include <filesystem>
#include <set>
#include <utility>
#include <vector>

#include "game/common/Level.h"
#include "platform/engine/BoundedFile.h"
#include "platform/engine/Resources.h"
#include "tools/levels/LevelChecks.h"
#include "tools/levels/LevelFiles.h"
#include "tools/levels/LevelStage.h"
#include "tools/levels/LevelsCommands.h"
#include "tools/levels/Manifest.h"
#include "tools/sim/ToolRuntime.h"

namespace Lumora::Tools::Levels {

namespace {

namespace fs = std::filesystem;

// One line of the output: the label says which file or folder is meant, the fault which check
// failed and why.
struct Report {
    std::string label;
    LevelFault fault;
};

// The faults of one level file, in the order a designer mends them: the text, the record, the start.
std::vector<LevelFault> CheckLevelFile(LevelStage& stage, const LevelFile& file) {
    std::vector<LevelFault> faults;
    std::string error;
    const std::optional<std::string> text =
        Engine::ReadBoundedFile(file.path.string(), Game::Common::Level::kFileLimit, error);
    if (!text) {
        faults.push_back({"file", error});
        return faults;
    }
    // A false return has already added the size fault, so the loader is not asked to refuse the
    // same board again.
    if (!CheckLevelText(*text, faults)) return faults;
    const std::string name = file.path.filename().string();
    auto loaded = Game::Common::Level::FromJsonText(*text, name);
    if (!loaded) {
        // The loader names the file first; the report names it already.
        std::string error = loaded.Error();
        // Cuts the name together with the colon and space after it: for "12.json" that is 7 + 2 =
        // 9 characters. A message with another beginning stays whole.
        if (error.starts_with(name + ": ")) error.erase(0, name.size() + 2);
        faults.push_back({"file", error});
        return faults;
    }
    // Replacing the list loses nothing: each earlier step that added a fault has returned by now.
    faults = CheckLevelRecord(loaded.Value(), file.number);
    // The start is tried by laying the board out, which needs a record whose faults leave that
    // possible. The new faults are appended after those of the record.
    if (CanBeLaidOut(faults)) CheckStartMoves(stage, file.path.string(), file.number, faults);
    return faults;
}

// Each level of the folder needs its entry, and each entry its level.
void CheckManifestCovers(const LevelFolder& folder, const Manifest& manifest, const std::string& label,
                         std::vector<Report>& reports) {
    // Numbers of the level files present, gathered in the first loop so that the second can look
    // up each entry against the complete set.
    std::set<int> files;
    for (const LevelFile& level : folder.levels) {
        files.insert(level.number);
        if (!manifest.Find(level.number)) {
            reports.push_back(
                {label, {"manifest", "level " + std::to_string(level.number) + " has no entry"}});
        }
    }
    for (const ManifestEntry& entry : manifest.entries) {
        if (!files.contains(entry.level)) {
            reports.push_back(
                {label,
                 {"manifest", "level " + std::to_string(entry.level) + " has an entry but no level file"}});
        }
    }
}

}  // namespace

int RunCheck(const LevelsOptions& options, const std::string& resourceRoot, std::ostream& out,
             std::ostream& err) {
    Engine::Resources::SetRoot(resourceRoot);
    // Every fault is reported here, by level; the board's own log lines would only repeat them.
    const QuietLog silent;
    std::vector<std::pair<std::string, std::string>> targets;
    if (options.paths.empty()) {
        targets.emplace_back((fs::path(resourceRoot) / "Levels").string(), "Levels");
    } else {
        for (const std::string& path : options.paths) targets.emplace_back(path, path);
    }

    std::vector<Report> reports;
    std::vector<std::pair<LevelFile, const Manifest*>> levels;
    // The levels list keeps raw pointers to these manifests. Holding each by unique_ptr keeps its
    // address fixed when the vector grows for a further folder; the vector must outlive the loop
    // over the levels.
    std::vector<std::unique_ptr<Manifest>> manifests;
    for (const auto& [path, label] : targets) {
        std::error_code failed;
        // With an error code the query answers false instead of throwing, so a path that cannot be
        // examined falls through to the last branch.
        if (fs::is_directory(path, failed)) {
            std::string error;
            const std::optional<LevelFolder> folder = ReadLevelFolder(path, label, error);
            if (!folder) {
                err << "lumora-levels: cannot read the folder " << label << ": " << error << "\n";
                return kExitFiles;
            }
            for (const auto& [what, fault] : folder->faults) reports.push_back({what, fault});
            const Manifest* manifest = nullptr;
            if (folder->manifest) {
                const std::string manifestLabel = (fs::path(label) / Manifest::kFileName).string();
                std::vector<LevelFault> faults;
                if (std::optional<Manifest> read = ReadManifest(*folder->manifest, faults)) {
                    manifests.push_back(std::make_unique<Manifest>(std::move(*read)));
                    manifest = manifests.back().get();
                    CheckManifestCovers(*folder, *manifest, manifestLabel, reports);
                }
                // Faults met while reading the manifest are reported whether or not it could be
                // read; the coverage faults above come before them.
                for (LevelFault& fault : faults) reports.push_back({manifestLabel, std::move(fault)});
            }
            for (const LevelFile& level : folder->levels) levels.emplace_back(level, manifest);
        } else if (fs::exists(path, failed)) {
            // A file named by itself has no manifest, so its reports carry the plain label without
            // an entry name.
            levels.emplace_back(LevelFile{path, label, LevelNumberOf(fs::path(path).filename())}, nullptr);
        } else {
            err << "lumora-levels: " << label << ": no such file or folder\n";
            return kExitFiles;
        }
    }

    LevelStage stage;
    // Holds the label without the entry name, once per level however many faults it has. Folder
    // and manifest faults do not enter it, so the summary may count 3 faults and 1 broken level.
    std::set<std::string> broken;
    for (const auto& [level, manifest] : levels) {
        std::string label = level.label;
        if (const ManifestEntry* entry = manifest ? manifest->Find(level.number) : nullptr)
            label += " \"" + entry->name + "\"";
        for (LevelFault& fault : CheckLevelFile(stage, level)) {
            broken.insert(level.label);
            reports.push_back({label, std::move(fault)});
        }
    }

    for (const Report& report : reports) {
        out << report.label << ": " << report.fault.check << ": " << report.fault.message << "\n";
    }
    const std::string checked = std::to_string(levels.size()) + " level" + (levels.size() == 1 ? "" : "s") +
                                (manifests.empty() ? "" : " and the manifest");
    if (reports.empty()) {
        out << "lumora-levels: " << checked << " checked: no faults\n";
        return kExitSuccess;
    }
    out << "lumora-levels: " << reports.size() << " fault" << (reports.size() == 1 ? "" : "s") << " in "
        << checked << " (" << broken.size() << " level" << (broken.size() == 1 ? "" : "s") << " broken)\n";
    return kExitFaults;
}

}  // namespace Lumora::Tools::Levels
