#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Lumora::CrashSafetyTests {

// A program started as a child process, without a shell, its standard output read line by line and
// its standard error kept in a file. A child still running when this ends is killed.
class ChildProcess {
public:
    using Clock = std::chrono::steady_clock;

    // Null when the program could not be started.
    static std::unique_ptr<ChildProcess> Start(const std::filesystem::path& program,
                                               const std::vector<std::string>& arguments,
                                               const std::filesystem::path& errorFile);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Collects the lines written until `deadline`, or until the child closes its output. Gives when the
    // first line of the child came, once it has.
    std::optional<Clock::time_point> ReadUntil(Clock::time_point deadline);
    // SIGKILL, then the lines it wrote before it died. False when it had already ended by itself.
    bool Kill();

    // Complete lines in order; a line cut off by the kill is not among them.
    const std::vector<std::string>& lines() const { return lines_; }

private:
    ChildProcess(pid_t pid, int outputFd) : pid_(pid), outputFd_(outputFd) {}
    // Reads what is there now; false once the output is closed.
    bool ReadAvailable();
    void Reap();

    pid_t pid_;
    int outputFd_;
    bool reaped_ = false;
    bool exitedByItself_ = false;
    std::optional<Clock::time_point> firstLine_;
    std::string partial_;
    std::vector<std::string> lines_;
};

}  // namespace Lumora::CrashSafetyTests
