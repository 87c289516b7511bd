#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Lumora::App {

// The command line of the `lumora` program.
struct Options {
    bool headless = false;
    std::optional<std::uint64_t> seed;
    std::optional<std::string> dataDir;
    std::string scene;  // empty: the start scene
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
    bool help = false;
};

// Nothing, with `error` set, on an unknown option or a bad value.
std::optional<Options> ParseOptions(const std::vector<std::string>& arguments, std::string& error);
const char* UsageText();

}  // namespace Lumora::App
