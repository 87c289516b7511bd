#include "platform/headless/ReplayRecorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/engine/Log.h"
#include "platform/headless/ReplayFile.h"

namespace Lumora::Platform {
namespace {

bool WriteAll(int fd, const char* data, std::size_t size) noexcept {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Only a regular file (or none) is replaced by renaming; a device or a link is written in place.
bool ReplacedByRename(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT;
    return S_ISREG(info.st_mode);
}

}  // namespace

std::unique_ptr<ReplayRecorder> ReplayRecorder::Create(const std::string& path, const ReplayHeader& header,
                                                       std::string& error) {
    const std::string text = FormatReplayHeader(header);
    if (!ReplacedByRename(path)) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) {
            error = std::strerror(errno);
            return nullptr;
        }
        std::unique_ptr<ReplayRecorder> recorder(new ReplayRecorder(path, fd));
        if (!WriteAll(fd, text.data(), text.size())) {
            error = std::strerror(errno);
            return nullptr;
        }
        return recorder;
    }
    // The new replay is written beside the old one and takes its name only once its header is on disk,
    // so a full disk leaves the last session's replay as it was.
    std::string fresh = path + ".XXXXXX";
    const int fd = ::mkostemp(fresh.data(), O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    std::unique_ptr<ReplayRecorder> recorder(new ReplayRecorder(path, fd));
    const bool written = ::fchmod(fd, 0644) == 0 && WriteAll(fd, text.data(), text.size()) &&
                         ::fdatasync(fd) == 0 && ::rename(fresh.c_str(), path.c_str()) == 0;
    if (!written) {
        error = std::strerror(errno);
        ::unlink(fresh.c_str());
        return nullptr;
    }
    return recorder;
}

ReplayRecorder::~ReplayRecorder() {
    ::close(fd_);
}

void ReplayRecorder::Write(std::string_view lines) {
    if (failed_ || finished_ || lines.empty()) return;
    if (!WriteAll(fd_, lines.data(), lines.size())) {
        failed_ = true;
        Engine::Log::Error("Cannot write the replay " + path_ + ": " + std::strerror(errno) +
                           "; the rest of this run is not recorded");
    }
}

void ReplayRecorder::Finish(std::uint64_t frames) {
    Write(FormatReplayEnd(frames));
    finished_ = true;
}

void ReplayRecorder::SealAfterCrash(std::uint64_t frames) const noexcept {
    if (finished_) return;
    // "# crashed\nend <frames>\n", built by hand: nothing else is safe in a signal handler.
    char line[64] = "# crashed\nend ";
    std::size_t length = std::strlen(line);
    char digits[24];
    std::size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + frames % 10);
        frames /= 10;
    } while (frames > 0);
    while (count > 0) line[length++] = digits[--count];
    line[length++] = '\n';
    WriteAll(fd_, line, length);
}

}  // namespace Lumora::Platform
