/*
 * Writes the data to a temporary file beside the target and renames it into place, removing the
 * temporary on failure.
 */
#include "platform/engine/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Lumora::Engine {

bool WriteFileAtomically(const std::string& path, std::string_view data, std::string& error) {
    // Staying in the same directory keeps both names on one file system, which rename needs.
    // mkostemp fills in the X characters in place.
    std::string fresh = path + ".XXXXXX";
    const int fd = ::mkostemp(fresh.data(), O_CLOEXEC);
    if (fd < 0) {
        error = std::string("cannot create the file: ") + std::strerror(errno);
        return false;
    }
    // mkostemp creates the file readable by its owner only.
    bool written = ::fchmod(fd, 0644) == 0;
    for (std::size_t done = 0; written && done < data.size();) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        // An interrupted write is retried; a partial one continues from `done`.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            written = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    // The data must be on disk before the name moves, or a crash could leave an empty file under it.
    written = written && ::fsync(fd) == 0;
    // close can change errno, so the reason for an earlier failure is kept.
    const int savedErrno = errno;
    // close stands first so that the descriptor is released even after a failed write.
    written = (::close(fd) == 0) && written;
    if (written && ::rename(fresh.c_str(), path.c_str()) == 0) return true;
    error = std::string("cannot write the file: ") + std::strerror(written ? errno : savedErrno);
    ::unlink(fresh.c_str());
    return false;
}

}  // namespace Lumora::Engine
