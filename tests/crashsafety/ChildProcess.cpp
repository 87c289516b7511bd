/*
 * Starts a program with its output going into a pipe and turns what arrives there into whole
 * lines. ReadUntil polls the pipe up to a deadline and Kill drains it after the child's death,
 * both through ReadAvailable, which does the splitting. Once the child is reaped its pid is
 * neither signalled nor waited for again.
 */
#include "tests/crashsafety/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

extern char** environ;

namespace Lumora::CrashSafetyTests {

std::unique_ptr<ChildProcess> ChildProcess::Start(const std::filesystem::path& program,
                                                  const std::vector<std::string>& arguments,
                                                  const std::filesystem::path& errorFile) {
    int pipeFds[2];
    // Close-on-exec keeps both pipe ends out of the program; the copy made onto standard output
    // lacks the flag and stays open there.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return nullptr;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    std::vector<std::string> argv = {program.string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> pointers;
    pointers.reserve(argv.size() + 1);
    // Pointers are taken only once argv is complete, since growing it could move the strings.
    for (std::string& argument : argv) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With this write end still open here, the pipe would never report its end and the drain in
    // Kill would block.
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return nullptr;
    }
    return std::unique_ptr<ChildProcess>(new ChildProcess(pid, pipeFds[0]));
}

ChildProcess::~ChildProcess() {
    if (!reaped_) Kill();
    close(outputFd_);
}

bool ChildProcess::ReadAvailable() {
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(outputFd_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        partial_.append(buffer, static_cast<std::size_t>(got));
        std::size_t end = 0;
        while ((end = partial_.find('\n')) != std::string::npos) {
            lines_.push_back(partial_.substr(0, end));
            // Text after the last newline waits for the next read: "ab\ncd" gives the line "ab"
            // and keeps "cd".
            partial_.erase(0, end + 1);
        }
        // Only what one read gave; the caller polls for more.
        return true;
    }
}

std::optional<ChildProcess::Clock::time_point> ChildProcess::ReadUntil(Clock::time_point deadline) {
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // Poll takes a negative timeout as waiting without limit, so a passed deadline has to stop
        // here.
        if (left.count() <= 0) break;
        pollfd output{outputFd_, POLLIN, 0};
        const int ready = poll(&output, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0 || !ReadAvailable()) break;
        if (!firstLine_ && !lines_.empty()) firstLine_ = Clock::now();
    }
    return firstLine_;
}

bool ChildProcess::Kill() {
    if (reaped_) return false;
    kill(pid_, SIGKILL);
    Reap();
    // Everything it wrote is in the pipe now; the end of the output follows.
    while (ReadAvailable()) {
    }
    return !exitedByItself_;
}

void ChildProcess::Reap() {
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    reaped_ = true;
    // A child that ended before the signal took effect keeps its own exit status, so Kill then
    // returns false.
    exitedByItself_ = !(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

}  // namespace Lumora::CrashSafetyTests
