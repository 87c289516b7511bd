#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Lumora::App {

inline constexpr const char* kProgramName = "lumora";
inline constexpr const char* kProgramVersion = "0.1.0";
// The application identifier the store knows the game by.
inline constexpr const char* kApplicationId = "org.lumora.match3";

// How a test makes the program crash on purpose.
enum class CrashKind { Segv, Abort, Exception };

// The command line of the `lumora` program.
struct Options {
    bool headless = false;
    std::optional<std::uint64_t> seed;
    std::optional<std::string> dataDir;
    std::string scene;  // empty: the start scene
    std::string level;  // empty: the level scene plays the stored next level
    std::string inputScript;
    std::optional<long> frames;
    std::optional<double> seconds;
    std::string dumpScene;
    std::string screenshot;
    bool frameStats = false;
    bool fullscreen = false;
    bool software = false;
    int width = 540;
    int height = 960;
    std::string record;        // replay file to write
    std::string replay;        // replay file to play
    std::string remoteConfig;  // empty: the configured address
    // Settings given on the command line (--setting KEY=VALUE, --ads MODE), in order; they override
    // the settings file's.
    std::vector<std::pair<std::string, std::string>> settings;
    // Whether the network counts as reachable this run; none: as the platform reports it.
    std::optional<bool> online;
    bool help = false;
    // For tests of crash reports, and left out of the usage text: crash in the frame after this many.
    std::optional<long> crashAfterFrames;
    CrashKind crashKind = CrashKind::Segv;
};

// Nothing, with `error` set, on an unknown option or a bad value.
std::optional<Options> ParseOptions(const std::vector<std::string>& arguments, std::string& error);
const char* UsageText();

}  // namespace Lumora::App
