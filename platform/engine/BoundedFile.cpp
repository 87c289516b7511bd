/*
 * Reads a whole regular file into a string while holding memory to a cap. The file is opened first
 * and then examined through its descriptor, so the checks on type and size apply to the very file
 * that is read. The reported size only picks the first buffer; the read loop finds the real end
 * and enforces the cap again. Each failure returns nullopt with the reason in `error`.
 */
#include "platform/engine/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Lumora::Engine {
namespace {

// Closes the descriptor on every way out.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same descriptor number twice, and by then the number could belong to
    // another open file.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

std::string TooLarge(const FileLimit& limit) {
    return "the file is larger than " + std::string(limit.kind) + " may be (" +
           ByteCountText(limit.maxBytes) + ")";
}

}  // namespace

std::string ByteCountText(std::uintmax_t bytes) {
    constexpr std::uintmax_t kKiB = 1024;
    // A larger unit is used only for exact multiples, so nothing is rounded: 4194304 gives "4
    // MiB", but 1536 gives "1536 bytes".
    if (bytes >= kKiB * kKiB && bytes % (kKiB * kKiB) == 0)
        return std::to_string(bytes / kKiB / kKiB) + " MiB";
    if (bytes >= kKiB && bytes % kKiB == 0) return std::to_string(bytes / kKiB) + " KiB";
    return std::to_string(bytes) + " bytes";
}

std::optional<std::string> ReadBoundedFile(const std::string& path, const FileLimit& limit,
                                           std::string& error) {
    // Non-blocking, so opening a FIFO returns at once instead of waiting for a writer.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) {
        error = std::string("cannot read the file: ") + std::strerror(errno);
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        error = std::string("cannot read the file: ") + std::strerror(errno);
        return std::nullopt;
    }
    if (S_ISDIR(info.st_mode)) {
        error = "it is a directory, not " + std::string(limit.kind);
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        error = "it is not a regular file (a device, a pipe or a socket), so it cannot be " +
                std::string(limit.kind);
        return std::nullopt;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > limit.maxBytes) {
        error = TooLarge(limit);
        return std::nullopt;
    }
    // Read to the end rather than trusting the size: the file may change while it is read, and one
    // byte past the cap is enough to refuse it.
    std::string text;
    // The spare byte lets an unchanged file finish without growing the buffer: for 300 bytes, the
    // first read can fill 300 and the next, asking for one, gets 0.
    text.resize(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t used = 0;
    while (true) {
        // A full buffer must grow before the next read, since a read of zero bytes returns 0 and
        // would pass for the end of the file.
        if (used == text.size()) {
            if (text.size() > limit.maxBytes) {
                error = TooLarge(limit);
                return std::nullopt;
            }
            text.resize(std::min<std::uintmax_t>(limit.maxBytes + 1, text.size() * 2 + 4096));
        }
        const ssize_t got = ::read(file.get(), text.data() + used, text.size() - used);
        if (got < 0) {
            // A signal arrived before any data was read, so nothing is lost by trying again.
            if (errno == EINTR) continue;
            error = std::string("cannot read the file: ") + std::strerror(errno);
            return std::nullopt;
        }
        if (got == 0) break;
        used += static_cast<std::size_t>(got);
    }
    if (used > limit.maxBytes) {
        error = TooLarge(limit);
        return std::nullopt;
    }
    text.resize(used);
    return text;
}

}  // namespace Lumora::Engine
