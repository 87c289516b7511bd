/*
 * Reads the designer's manifest into entries with a list of faults, and writes measured figures
 * back into the same file. Both paths go through ParseManifest, so they agree on what counts as a
 * manifest. Reading copies out only the fields it checks, while writing edits the parsed JSON
 * itself, so keys this code does not know survive; the ordered JSON type also keeps them in their
 * order. The result goes to a neighbouring file first and is then renamed into place.
 */
#include "tools/levels/Manifest.h"

#include <cmath>
#include <fstream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/engine/BoundedFile.h"

namespace Lumora::Tools::Levels {

namespace {

using Json = nlohmann::ordered_json;

// 4u << 20 is 4,194,304; the same limit serves the plain read and the read before a rewrite.
constexpr Engine::FileLimit kManifestLimit{"a level manifest", 4u << 20};

void Fault(std::vector<LevelFault>& faults, std::string message) {
    faults.push_back({"manifest", std::move(message)});
}

// Built from the table, giving "easy, medium, hard", so the message follows any change to the
// bands.
std::string BandNames() {
    std::string names;
    for (const DifficultyBand& band : kDifficultyBands)
        names += (names.empty() ? "" : ", ") + std::string(band.name);
    return names;
}

// Figures to a tenth, as a reader compares them.
double Rounded(double value) {
    // 66.666 becomes 666.66, rounds to 667 and gives 66.7.
    return std::round(value * 10) / 10;
}

std::optional<Json> ParseManifest(const std::string& text, std::string& error) {
    // The last argument turns exceptions off; bad JSON comes back as a discarded value instead.
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        error = "it is not JSON";
        return std::nullopt;
    }
    // The order matters: the key is looked up only in an object, and "levels" is indexed only once
    // it is known to exist, because indexing a mutable object would insert a missing key.
    if (!json.is_object() || !json.contains("levels") || !json["levels"].is_array()) {
        error = R"(it must be an object whose "levels" is a list of the levels' entries)";
        return std::nullopt;
    }
    return json;
}

// The entry's level number; 0 for an entry without one.
long long EntryLevel(const Json& item) {
    if (!item.is_object()) return 0;
    const auto found = item.find("level");
    // A number written as 1.0 is a floating-point value in JSON terms and counts as no level.
    return found != item.end() && found->is_number_integer() ? found->get<long long>() : 0;
}

}  // namespace

// The match is exact, so "Easy" finds nothing. The pointer refers to the constant table and stays
// valid.
const DifficultyBand* FindBand(std::string_view name) {
    for (const DifficultyBand& band : kDifficultyBands) {
        if (band.name == name) return &band;
    }
    return nullptr;
}

// Gives the first match when a level has several entries. The pointer goes into `entries` and dies
// with any change that reallocates it.
const ManifestEntry* Manifest::Find(int level) const {
    for (const ManifestEntry& entry : entries) {
        if (entry.level == level) return &entry;
    }
    return nullptr;
}

std::optional<Manifest> ReadManifest(const std::filesystem::path& file, std::vector<LevelFault>& faults) {
    std::string error;
    const std::optional<std::string> text = Engine::ReadBoundedFile(file.string(), kManifestLimit, error);
    // Whichever step fails, the read or the parse, has left its reason in `error`, so one fault
    // below serves both.
    std::optional<Json> json = text ? ParseManifest(*text, error) : std::nullopt;
    if (!json) {
        Fault(faults, "cannot be read: " + error);
        return std::nullopt;
    }
    Manifest manifest;
    std::set<int> seen;
    const Json& levels = (*json)["levels"];
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const Json& item = levels[i];
        const std::string where = "entry " + std::to_string(i + 1);
        // The range is tested on the wide value before the cast to int below. An entry without a
        // usable number is dropped, as the later messages name entries by their level.
        if (EntryLevel(item) < 1 || EntryLevel(item) > 1'000'000) {
            Fault(faults, where + R"( needs a "level": the level's number, 1 or more)");
            continue;
        }
        ManifestEntry entry;
        entry.level = static_cast<int>(EntryLevel(item));
        const std::string level = "level " + std::to_string(entry.level);
        // A duplicate is reported but still kept in the list.
        if (!seen.insert(entry.level).second) Fault(faults, level + " has more than one entry");
        // A missing key, a value that is no text and an empty text all give the same fault and
        // leave the field empty.
        const auto text = [&](const char* key, std::string& into) {
            const auto found = item.find(key);
            if (found != item.end() && found->is_string() && !found->get<std::string>().empty()) {
                into = found->get<std::string>();
                return;
            }
            Fault(faults, level + R"( has no ")" + key + R"(" (a text that is not empty))");
        };
        text("name", entry.name);
        text("intent", entry.intent);
        text("band", entry.band);
        // An empty band was already reported by the lambda, so only a name that matches no band is
        // faulted here.
        if (!entry.band.empty() && !FindBand(entry.band)) {
            Fault(faults, level + "'s band \"" + entry.band + "\" is none of " + BandNames());
        }
        manifest.entries.push_back(std::move(entry));
    }
    return manifest;
}

bool WriteMeasuredFigures(const std::filesystem::path& file, const std::vector<MeasuredFigures>& figures,
                          std::uint64_t seed, std::string& error) {
    Json json = {{"levels", Json::array()}};
    std::error_code exists;
    if (std::filesystem::exists(file, exists)) {
        const std::optional<std::string> text = Engine::ReadBoundedFile(file.string(), kManifestLimit, error);
        std::optional<Json> read = text ? ParseManifest(*text, error) : std::nullopt;
        // An existing file that cannot be read or parsed ends the write here, before anything on
        // disk is touched, so the designer's text is not replaced by bare figures.
        if (!read) return false;
        json = std::move(*read);
    }
    Json& levels = json["levels"];
    for (const MeasuredFigures& level : figures) {
        Json* entry = nullptr;
        for (Json& item : levels) {
            if (EntryLevel(item) == level.level) entry = &item;
        }
        if (!entry) {
            levels.push_back(Json{{"level", level.level}});
            // Fetched after the push, which may move the whole array; a pointer taken earlier
            // could dangle.
            entry = &levels.back();
        }
        // The old "measured" object is replaced whole, so no figure of an earlier rating lingers.
        // Without a win, movesLeft and stars are written as null, which keeps them apart from a
        // true mean of 0.
        Json measured = {{"plays", level.plays}, {"seed", seed}, {"winPercent", Rounded(level.WinPercent())}};
        measured["movesLeft"] = level.movesLeft ? Json(Rounded(*level.movesLeft)) : Json(nullptr);
        measured["stars"] = level.stars ? Json(Rounded(*level.stars)) : Json(nullptr);
        (*entry)["measured"] = std::move(measured);
    }
    // In level order, so a refresh changes only figures.
    std::stable_sort(levels.begin(), levels.end(),
                     [](const Json& a, const Json& b) { return EntryLevel(a) < EntryLevel(b); });

    // Written beside the file and renamed over it only once whole.
    const std::filesystem::path fresh = file.string() + ".new";
    {
        std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
        out << json.dump(2) << '\n';
        // Buffered output may fail only when it reaches the disk, so it is flushed before the
        // stream is tested.
        out.flush();
        if (!out) {
            error = "cannot write " + fresh.string();
            std::filesystem::remove(fresh, exists);
            return false;
        }
    }
    std::error_code renamed;
    // The block above has closed the stream by now, which matters on systems that refuse to rename
    // an open file. Both names share a folder, so this replaces the file without copying.
    std::filesystem::rename(fresh, file, renamed);
    if (renamed) {
        error = "cannot replace it: " + renamed.message();
        // The manifest itself is still the old one at this point; only the leftover copy is
        // removed.
        std::filesystem::remove(fresh, exists);
        return false;
    }
    return true;
}

}  // namespace Lumora::Tools::Levels
