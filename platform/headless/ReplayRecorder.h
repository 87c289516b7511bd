#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Lumora::Platform {

struct ReplayHeader;

// Writes a replay file while its run goes on. Every write goes straight to the file, with no buffer in
// the process, so a run that crashes leaves its replay up to the frame it crashed in.
class ReplayRecorder {
public:
    // Null, with `error` set, when the file cannot be created.
    static std::unique_ptr<ReplayRecorder> Create(const std::string& path, const ReplayHeader& header,
                                                  std::string& error);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // Appends whole lines. After a failed write (disk full) the recorder logs once and writes no more.
    void Write(std::string_view lines);
    // Closes the file with its end line.
    void Finish(std::uint64_t frames);
    // The same from a signal handler: async-signal-safe, allocates nothing.
    void SealAfterCrash(std::uint64_t frames) const noexcept;

    const std::string& path() const { return path_; }

private:
    ReplayRecorder(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}

    std::string path_;
    int fd_;
    bool failed_ = false;
    bool finished_ = false;
};

}  // namespace Lumora::Platform
