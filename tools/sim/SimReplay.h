#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/headless/ReplayFile.h"
#include "tools/sim/SimOptions.h"

namespace Lumora::Platform {
class HeadlessHost;
class ReplaySession;
}  // namespace Lumora::Platform

namespace Lumora::Tools::Sim {

inline constexpr std::string_view kSimProgramName = "lumora-sim";
inline constexpr std::string_view kSimProgramVersion = "0.1.0";

// Why the command line `args` (as ParseSimOptions takes them) names something beside --replay that
// the replay gives itself; empty when it does not.
std::string RefuseBesideReplay(std::span<const std::string_view> args);

// The run's settings as replay header fields: each option's name without its dashes and its value,
// in command-line order, so that reading them back is parsing that command line again.
std::vector<std::pair<std::string, std::string>> ReplayFields(const SimOptions& options);

// A replay of lumora-sim read back: the file, and the settings its header gives.
struct SimReplay {
    Platform::Replay replay;
    SimOptions options;
};

// Nothing, with `error` saying why, for a file that is not a replay of this program it can play: a
// malformed or foreign file, another format version or frame time, a field naming an option a
// replay may not carry, or a level or configuration file whose bytes are not those recorded (a
// recording keeps a checksum of each beside the options).
std::optional<SimReplay> ReadSimReplay(const std::string& path, std::string& error);
// The same from the file's text.
std::optional<SimReplay> ParseSimReplay(std::string_view text, std::string& error);

// The replay side of a run. Recording writes the header and every frame's input to the file and
// names it in crash reports; checking compares the input the re-run players produce with the
// file's. Either way the session pins the seed and the clock. Make it after the host, before the
// level is laid out.
class SimReplaySession {
public:
    // Null, with `error` set, when the file cannot be created. `startValues` are the store's values
    // before the run changed any.
    static std::unique_ptr<SimReplaySession> Record(Platform::HeadlessHost& host, const SimOptions& options,
                                                    std::vector<Platform::ReplayStoreEntry> startValues,
                                                    std::string& error);
    static std::unique_ptr<SimReplaySession> Check(Platform::HeadlessHost& host, Platform::Replay replay);
    // Pins the seed and the clock as a recording does, writing nothing, so a run plays the same with
    // and without --record.
    static std::unique_ptr<SimReplaySession> Pin(Platform::HeadlessHost& host, const SimOptions& options);
    // Closes a recording with its end line.
    ~SimReplaySession();
    SimReplaySession(const SimReplaySession&) = delete;
    SimReplaySession& operator=(const SimReplaySession&) = delete;

    // Checking, once the run is over: where it left the recorded input; empty when it kept to it.
    std::string Divergence();

private:
    explicit SimReplaySession(std::unique_ptr<Platform::ReplaySession> session);

    std::unique_ptr<Platform::ReplaySession> session_;
    bool crashReports_ = false;
};

}  // namespace Lumora::Tools::Sim
