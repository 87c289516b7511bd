#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Lumora::Tests {

// lumora-sim, built beside the test program.
std::filesystem::path SimProgram();
// A file of tests/sim/fixtures.
std::filesystem::path SimFixture(const std::string& name);
std::string ReadWholeFile(const std::filesystem::path& path);

struct SimRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs a program built beside the test program with `args`, each passed to it as one argument;
// `environment` ("NAME=value ...", already quoted) goes before the program.
SimRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                  const std::string& environment = "");

// Runs lumora-sim with `args`, each passed to it as one argument; `environment` ("NAME=value ...",
// already quoted) goes before the program.
SimRun RunSimProgram(const std::vector<std::string>& args, const std::string& environment = "");

}  // namespace Lumora::Tests
