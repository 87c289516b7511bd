/*
 * Turns the command line into a level check or a level rating, sending help to standard output
 * with a success status and a command line that does not parse to standard error with the usage
 * status.
 */
#include <iostream>
#include <string_view>
#include <vector>

#include "tools/levels/LevelsCommands.h"
#include "tools/levels/LevelsOptions.h"
#include "tools/sim/ToolRuntime.h"

int main(int argc, char** argv) {
    using namespace Lumora::Tools::Levels;
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const ParsedLevelsOptions parsed = ParseLevelsOptions(args);
    if (parsed.helpRequested) {
        std::cout << LevelsUsage();
        return kExitSuccess;
    }
    if (!parsed.options) {
        std::cerr << "lumora-levels: " << parsed.error << "\n"
                  << LevelsSynopsis() << "Run lumora-levels --help for more.\n";
        return kExitUsage;
    }
    // The program's own path, left out of the arguments above, serves to find the resources.
    const std::string resources = Lumora::Tools::ResourceRootBesideProgram(argv[0]);
    return parsed.options->command == LevelsOptions::Command::Check
               ? RunCheck(*parsed.options, resources, std::cout, std::cerr)
               : RunRate(*parsed.options, resources, std::cout, std::cerr);
}
