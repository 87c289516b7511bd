/*
 * Parses the command line and either prints the help, reports a usage error or passes the options
 * to the simulator, whose status becomes the process's.
 */
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/sim/SimOptions.h"
#include "tools/sim/SimRunner.h"
#include "tools/sim/ToolRuntime.h"

int main(int argc, char** argv) {
    using namespace Lumora::Tools::Sim;
    // Skips the program name. The views point into `argv`, which lasts as long as the process.
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const ParsedOptions parsed = ParseSimOptions(args);
    // Asked before the options are tested, so a request for help exits with 0 whether or not there
    // are options.
    if (parsed.helpRequested) {
        std::cout << SimUsage();
        return kExitSuccess;
    }
    if (!parsed.options) {
        std::cerr << "lumora-sim: " << parsed.error << "\n"
                  << SimSynopsis() << "Run lumora-sim --help for more.\n";
        return kExitUsage;
    }
    return RunSim(*parsed.options, Lumora::Tools::ResourceRootBesideProgram(argv[0]), std::cout, std::cerr);
}
