/*
 * Writes a simulator run into a replay and builds a run back from one. ReplayFields stores the
 * options as header fields, each named like its option without the dashes; OptionsFromFields turns
 * them into a command line again and runs it through ParseSimOptions, so replayed values pass the
 * same checks as typed ones. Checksums of the level and configuration files tie the replay to
 * their content. SimReplaySession owns the platform session of a run, made to record to a file, to
 * run without one or to check against a recording, and finishes it when destroyed.
 */
#include "tools/sim/SimReplay.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <filesystem>

#include "game/common/EnumNames.h"
#include "game/common/GameConfiguration.h"
#include "game/common/Level.h"
#include "platform/headless/CrashReport.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/headless/ReplayRecorder.h"
#include "platform/headless/ReplaySession.h"
#include "platform/store/DataFolder.h"
#include "tools/sim/FileChecksum.h"

namespace Lumora::Tools::Sim {

namespace {

// Options that say where a run's files go, or what the header says itself: a replay never carries
// them, so playing one cannot write anywhere but where its command line says.
constexpr std::array<std::string_view, 5> kNotReplayed = {"seed", "data-dir", "record", "replay",
                                                          "dump-scene"};

// The simulator's fixed frame.
constexpr double kFrameTime = 1.0 / 60.0;

// The shortest text that reads back as the same number.
std::string Real(double value) {
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

// The action as the option that plays it, without the option's dashes.
std::pair<std::string, std::string> ActionField(const SimAction& action) {
    // Each text has to be one the option's own parser reads back, as TYPE@x,y for a booster. Idle
    // is returned after the switch, so a new kind without a case of its own would be recorded as
    // an idle wait.
    switch (action.kind) {
        case SimAction::Kind::Move:
            return {"moves", ToString(action.move)};
        case SimAction::Kind::Booster:
            return {"booster",
                    std::string(Game::Common::ToString(action.booster)) + "@" + ToString(action.move.from)};
        case SimAction::Kind::Switch:
            return {"switch", ToString(action.move)};
        case SimAction::Kind::Idle:
            break;
    }
    return {"idle", Real(action.idleSeconds)};
}

// A file a run reads, with the header field that holds its checksum.
struct ReadFile {
    // Has to end in -checksum, which sets it apart from the options in the header; Record prints
    // the part before the dash, level or config, in its message.
    std::string field;
    std::string path;
    Engine::FileLimit limit;
};

// Lists only files named by path. The game's own configuration and the levels autoplay picks are
// not among them, so they get no checksum.
std::vector<ReadFile> ReadFiles(const SimOptions& options) {
    std::vector<ReadFile> files;
    if (!options.levelFile.empty())
        files.push_back({"level-checksum", options.levelFile, Game::Common::Level::kFileLimit});
    if (!options.configFile.empty()) {
        files.push_back({"config-checksum", options.configFile, Game::Common::GameConfiguration::kFileLimit});
    }
    return files;
}

bool IsChecksumField(std::string_view name) {
    return name.ends_with("-checksum");
}

// Why a file of the run is not the one the replay was recorded with; empty when each is (or cannot
// be read: its load then says why).
std::string CheckReadFiles(const SimOptions& options, const Platform::ReplayHeader& header) {
    const std::vector<ReadFile> files = ReadFiles(options);
    for (const auto& [name, value] : header.fields) {
        if (!IsChecksumField(name)) continue;
        // Stays null when the header has a checksum but not the option that names its file, such
        // as config-checksum without config.
        const ReadFile* file = nullptr;
        for (const ReadFile& read : files) {
            if (read.field == name) file = &read;
        }
        if (!file) return "field '" + name + "' names no file the run reads";
        const std::optional<std::string> checksum = FileChecksum(file->path, file->limit);
        if (checksum && *checksum != value)
            return "the file " + file->path + " has changed since the replay was recorded";
    }
    return {};
}

// FromReplay cuts this at the first space and compares the name alone, so the name must hold no
// space, and a differing version is not refused there.
std::string ProgramText() {
    return std::string(kSimProgramName) + " " + std::string(kSimProgramVersion);
}

std::optional<SimOptions> OptionsFromFields(const Platform::ReplayHeader& header, std::string& error) {
    std::vector<std::string> words;
    for (const auto& [name, value] : header.fields) {
        if (std::find(kNotReplayed.begin(), kNotReplayed.end(), name) != kNotReplayed.end()) {
            error = std::string("field '").append(name).append("': a replay does not carry --").append(name);
            return std::nullopt;
        }
        if (IsChecksumField(name)) continue;
        words.push_back("--" + name);
        words.push_back(value);
    }
    // The views point into words, so they are made only once it is full: a later push_back could
    // move the strings.
    const std::vector<std::string_view> args(words.begin(), words.end());
    ParsedOptions parsed = ParseSimOptions(args);
    // A field called help becomes --help, which the parser answers with neither options nor an
    // error.
    if (parsed.helpRequested) parsed.error = "a field asks for the help text";
    if (!parsed.options) {
        error = "the header's fields are not a command line lumora-sim takes: " + parsed.error;
        return std::nullopt;
    }
    // The seed travels in the header itself and is barred from the fields, so the parser left it
    // at 0.
    parsed.options->seed = header.seed;
    error = CheckReadFiles(*parsed.options, header);
    if (!error.empty()) return std::nullopt;
    return parsed.options;
}

std::optional<SimReplay> FromReplay(Platform::Replay replay, std::string& error) {
    const std::string& program = replay.header.program;
    if (!program.empty() && program.substr(0, program.find(' ')) != kSimProgramName) {
        error = "a replay of " + program + ", not of " + std::string(kSimProgramName);
        return std::nullopt;
    }
    if (replay.header.frameTime != kFrameTime) {
        error = "its frames last " + Real(replay.header.frameTime) + " s; " + std::string(kSimProgramName) +
                " runs frames of 1/60 s";
        return std::nullopt;
    }
    std::optional<SimOptions> options = OptionsFromFields(replay.header, error);
    if (!options) return std::nullopt;
    return SimReplay{std::move(replay), std::move(*options)};
}

}  // namespace

// Goes through names and values alike and tells them apart by the leading dashes. The first
// misplaced option is named: --replay run --seed 0 asks to drop --seed.
std::string RefuseBesideReplay(std::span<const std::string_view> args) {
    for (const std::string_view arg : args) {
        if (!arg.starts_with("--") || arg == "--replay" || arg == "--dump-scene") continue;
        return "--replay takes the level, the moves and every setting from its file; drop " +
               std::string(arg);
    }
    return {};
}

// The seed, the data folder and the file names of --record, --replay and --dump-scene are left
// out, since OptionsFromFields refuses them as fields.
std::vector<std::pair<std::string, std::string>> ReplayFields(const SimOptions& options) {
    std::vector<std::pair<std::string, std::string>> fields;
    // Settings left at their defaults stay out, as they were off the command line.
    if (!options.levelFile.empty()) fields.emplace_back("level", options.levelFile);
    if (!options.configFile.empty()) fields.emplace_back("config", options.configFile);
    fields.emplace_back("format", options.format == OutputFormat::Json ? "json" : "text");
    if (options.stopAfter == StopAfter::Pass) fields.emplace_back("stop-after", "pass");
    if (options.autoplayLevels > 0) fields.emplace_back("autoplay", std::to_string(options.autoplayLevels));
    for (const auto& [type, count] : options.stock) {
        fields.emplace_back("stock", std::string(Game::Common::ToString(type)) + "=" + std::to_string(count));
    }
    // One field per action, in play order. The options append as they are read, so three moves
    // given in one --moves come back from three moves fields as the same list.
    for (const SimAction& action : options.actions) fields.push_back(ActionField(action));
    return fields;
}

std::optional<SimReplay> ParseSimReplay(std::string_view text, std::string& error) {
    std::optional<Platform::Replay> replay = Platform::ParseReplay(text, error);
    if (!replay) return std::nullopt;
    return FromReplay(std::move(*replay), error);
}

std::optional<SimReplay> ReadSimReplay(const std::string& path, std::string& error) {
    std::optional<Platform::Replay> replay = Platform::ReadReplayFile(path, error);
    if (!replay) return std::nullopt;
    return FromReplay(std::move(*replay), error);
}

SimReplaySession::SimReplaySession(std::unique_ptr<Platform::ReplaySession> session)
    : session_(std::move(session)) {}

// Returns null with the reason in error when the replay would overwrite an input or cannot be
// created. Crash reports are installed after both checks, so a failed start leaves none behind.
std::unique_ptr<SimReplaySession> SimReplaySession::Record(
    Platform::HeadlessHost& host, const SimOptions& options,
    std::vector<Platform::ReplayStoreEntry> startValues, std::string& error) {
    Platform::ReplayHeader header = Platform::NewReplayHeader(options.seed, host.frameTime());
    header.program = ProgramText();
    header.fields = ReplayFields(options);
    for (const ReadFile& file : ReadFiles(options)) {
        if (const std::optional<std::string> checksum = FileChecksum(file.path, file.limit))
            header.fields.emplace_back(file.field, *checksum);
    }
    header.store = std::move(startValues);
    // Creating the replay truncates its file: it must not be one the run reads.
    for (const ReadFile& file : ReadFiles(options)) {
        // equivalent compares the files themselves, so another spelling of the path or a link is
        // caught. With the error code it does not throw, and a replay file that does not exist yet
        // gives false.
        std::error_code same;
        if (std::filesystem::equivalent(options.recordFile, file.path, same)) {
            error = "it is the " + file.field.substr(0, file.field.find('-')) + " file the run reads";
            return nullptr;
        }
    }
    std::unique_ptr<Platform::ReplayRecorder> recorder =
        Platform::ReplayRecorder::Create(options.recordFile, header, error);
    if (!recorder) return nullptr;
    std::unique_ptr<SimReplaySession> run(new SimReplaySession(
        Platform::ReplaySession::Record(host.engine(), header, std::move(recorder), false)));
    // A crash report goes beside the progress it broke off, or beside the replay when the store is
    // in memory.
    const std::filesystem::path replayFolder = std::filesystem::path(options.recordFile).parent_path();
    // A bare name such as run.replay has an empty parent path, which becomes the current folder.
    const std::string folder = !options.dataDir.empty() ? Platform::DataFolder::Resolve(options.dataDir)
                               : replayFolder.empty()   ? std::string(".")
                                                        : replayFolder.string();
    Platform::CrashReport::Install(folder, std::string(kSimProgramName), std::string(kSimProgramVersion));
    Platform::CrashReport::Watch(*run->session_, options.recordFile, false);
    run->crashReports_ = true;
    return run;
}

// Opens the session with a null recorder: the header has the seed and frame time as in a
// recording, but no fields or store values, and no crash reports are installed.
std::unique_ptr<SimReplaySession> SimReplaySession::Pin(Platform::HeadlessHost& host,
                                                        const SimOptions& options) {
    const Platform::ReplayHeader header = Platform::NewReplayHeader(options.seed, host.frameTime());
    return std::unique_ptr<SimReplaySession>(
        new SimReplaySession(Platform::ReplaySession::Record(host.engine(), header, nullptr, false)));
}

std::unique_ptr<SimReplaySession> SimReplaySession::Check(Platform::HeadlessHost& host,
                                                          Platform::Replay replay) {
    return std::unique_ptr<SimReplaySession>(
        new SimReplaySession(Platform::ReplaySession::Check(host.engine(), std::move(replay))));
}

// The members are destroyed after this body, so the crash report, which was given a reference to
// the session, is taken down while the session still exists.
SimReplaySession::~SimReplaySession() {
    session_->Finish();
    if (crashReports_) Platform::CrashReport::Uninstall();
}

// Empty when the session reports no divergence, so the caller can test the text itself. The time
// is printed with six decimals, 1.5 as 1.500000.
std::string SimReplaySession::Divergence() {
    const std::optional<Platform::ReplaySession::Divergence> divergence = session_->FinishCheck();
    if (!divergence) return {};
    std::array<char, 32> time{};
    std::snprintf(time.data(), time.size(), "%.6f", divergence->time);
    return "the playback diverges from the recording at frame " + std::to_string(divergence->frame) + " (" +
           time.data() + " s): " + divergence->description;
}

}  // namespace Lumora::Tools::Sim
