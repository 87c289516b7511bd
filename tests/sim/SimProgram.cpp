/*
 * Starts programs that lie beside the test binary and collects what they print. RunProgram builds
 * a shell command, reads standard output through the pipe and sends standard error to a file,
 * since popen carries one stream. SimProgram and SimFixture find their files without regard to the
 * working directory.
 */
#include "tests/sim/SimProgram.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace Lumora::Tests {

namespace fs = std::filesystem;

namespace {

// Makes one shell word of any text. A quote inside closes the word, adds an escaped quote and
// opens it again: it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

fs::path SimProgram() {
    return fs::read_symlink("/proc/self/exe").parent_path() / "lumora-sim";
}

fs::path SimFixture(const std::string& name) {
    return fs::path(LUMORA_SOURCE_DIR) / "tests/sim/fixtures" / name;
}

// A file that cannot be opened reads as an empty string.
std::string ReadWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

SimRun RunSimProgram(const std::vector<std::string>& args, const std::string& environment) {
    return RunProgram("lumora-sim", args, environment);
}

SimRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                  const std::string& environment) {
    // Tests may run in parallel processes.
    const fs::path errFile =
        fs::path(::testing::TempDir()) / (program + "-stderr-" + std::to_string(getpid()) + ".txt");
    const fs::path binary = fs::read_symlink("/proc/self/exe").parent_path() / program;
    std::string command = environment + " " + Quoted(binary.string());
    for (const std::string& arg : args) command += " " + Quoted(arg);
    command += " 2>" + Quoted(errFile.string());
    SimRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        run.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    // Stays -1 when there is no normal exit status, as when the pipe could not be opened.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = ReadWholeFile(errFile);
    fs::remove(errFile);
    return run;
}

}  // namespace Lumora::Tests
