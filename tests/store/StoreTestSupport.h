#pragma once

#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/engine/Log.h"

namespace Lumora::StoreTests {

// A fresh directory under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lumora-store-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string File(std::string_view name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// The names of the files in `folder`, in no particular order.
inline std::vector<std::string> FileNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

inline std::string ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Collects log lines while alive.
class LogCapture {
public:
    LogCapture()
        : previous_(Engine::Log::SetSink([this](Engine::LogLevel level, std::string_view line) {
              lines_.push_back({level, std::string(line)});
          })) {}
    ~LogCapture() { Engine::Log::SetSink(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines(Engine::LogLevel level) const {
        std::vector<std::string> found;
        for (const Line& line : lines_) {
            if (line.level == level) {
                found.push_back(line.text);
            }
        }
        return found;
    }
    bool Empty() const { return lines_.empty(); }

private:
    struct Line {
        Engine::LogLevel level;
        std::string text;
    };
    std::vector<Line> lines_;
    Engine::Log::Sink previous_;
};

// Runs `body` in a forked child, which may change its own limits and identity. Assertions do not cross
// the fork, so the body reports through `check`; the result is every failed check, one a line, or a
// note that the child did not end normally.
using ChildCheck = std::function<void(bool holds, std::string_view what)>;
inline std::string RunInChild(const std::function<void(const ChildCheck& check)>& body) {
    int fds[2];
    if (pipe(fds) != 0) return "no pipe to the child";
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        const ChildCheck check = [fd = fds[1]](bool holds, std::string_view what) {
            if (holds) return;
            const std::string line = std::string(what) + "\n";
            if (write(fd, line.data(), line.size()) < 0) _exit(3);
        };
        body(check);
        _exit(0);
    }
    close(fds[1]);
    std::string failures;
    char buffer[256];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) failures.append(buffer, n);
    close(fds[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        failures += "the child did not end normally\n";
    }
    return failures;
}

// Makes every later write of this process that would take a file past `bytes` fail as a full disk
// does (the signal that would end the process is ignored); RLIM_INFINITY lifts it again.
inline void LimitFileSize(rlim_t bytes) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

// Gives up the superuser's right to write anywhere, so file permissions hold (tests may run as root).
inline bool DropPrivileges() {
    if (geteuid() != 0) return true;
    constexpr uid_t kNobody = 65534;
    return setgid(kNobody) == 0 && setuid(kNobody) == 0;
}

// Another process holding the store file's write lock, as a second copy of the game in the middle of
// a write would, until Release() or its end.
class LockHolder {
public:
    // With `holdForMs`, the child lets the lock go by itself after that long.
    explicit LockHolder(const std::string& filePath, int holdForMs = -1) {
        int ready[2];
        int release[2];
        if (pipe(ready) != 0 || pipe(release) != 0) return;
        child_ = fork();
        if (child_ == 0) {
            close(ready[0]);
            close(release[1]);
            sqlite3* database = nullptr;
            const bool held =
                sqlite3_open(filePath.c_str(), &database) == SQLITE_OK &&
                sqlite3_exec(database, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
            const char answer = held ? 'y' : 'n';
            if (write(ready[1], &answer, 1) != 1) _exit(1);
            if (holdForMs >= 0) {
                usleep(static_cast<useconds_t>(holdForMs) * 1000);
            } else {
                char ignored = 0;
                static_cast<void>(read(release[0], &ignored, 1));  // until Release() or the parent's end
            }
            sqlite3_exec(database, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(database);
            _exit(0);
        }
        close(ready[1]);
        close(release[0]);
        release_ = release[1];
        char answer = 0;
        holding_ = child_ > 0 && read(ready[0], &answer, 1) == 1 && answer == 'y';
        close(ready[0]);
    }
    ~LockHolder() { Release(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    bool Holding() const { return holding_; }
    void Release() {
        if (release_ >= 0) close(release_);
        release_ = -1;
        if (child_ > 0) waitpid(child_, nullptr, 0);
        child_ = -1;
        holding_ = false;
    }

private:
    pid_t child_ = -1;
    int release_ = -1;
    bool holding_ = false;
};

}  // namespace Lumora::StoreTests
