#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/sim/SimOptions.h"
#include "tools/sim/SimRunner.h"

namespace {

// The game's resources lie beside the program.
std::string ResourceRootBesideProgram(const char* argv0) {
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) program = std::filesystem::absolute(argv0, error);
    return (program.parent_path() / "resources").string();
}

}  // namespace

int main(int argc, char** argv) {
    using namespace Lumora::Tools::Sim;
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const ParsedOptions parsed = ParseSimOptions(args);
    if (parsed.helpRequested) {
        std::cout << SimUsage();
        return kExitSuccess;
    }
    if (!parsed.options) {
        std::cerr << "lumora-sim: " << parsed.error << "\n"
                  << SimSynopsis() << "Run lumora-sim --help for more.\n";
        return kExitUsage;
    }
    return RunSim(*parsed.options, ResourceRootBesideProgram(argv[0]), std::cout, std::cerr);
}
