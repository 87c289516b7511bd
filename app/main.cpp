/*
 * Parses the command line, answers a bad option or a help request itself, and otherwise hands the
 * run to Run and returns its exit code.
 */
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Runner.h"

int main(int argc, char** argv) {
    // Read before parsing, so times measured from it include the whole startup.
    const auto started = std::chrono::steady_clock::now();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string error;
    const auto options = Lumora::App::ParseOptions(arguments, error);
    if (!options) {
        std::fprintf(stderr, "lumora: %s\n%s", error.c_str(), Lumora::App::UsageText());
        return 2;
    }
    if (options->help) {
        std::fputs(Lumora::App::UsageText(), stdout);
        std::printf("scenes: %s\n", Lumora::App::SceneList().c_str());
        return 0;
    }
    return Lumora::App::Run(*options, started);
}
