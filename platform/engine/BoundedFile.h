#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Lumora::Engine {

// What a kind of file is called in messages and how large it may be. A cap per kind keeps a
// hostile or mistaken file (/dev/zero, a huge download) from taking all memory before it is refused.
struct FileLimit {
    std::string_view kind;  // "a level file", "an input script", ...
    std::uintmax_t maxBytes = 0;
};

// The whole text of a regular file of at most `limit.maxBytes` bytes. A directory, a device, a FIFO
// or a socket is refused without reading from it (and without waiting for a writer), as is a file
// over the cap, even one that grows while it is read. On failure `error` says why, without the path.
std::optional<std::string> ReadBoundedFile(const std::string& path, const FileLimit& limit,
                                           std::string& error);

// "4 MiB", "512 KiB", "300 bytes": a cap as a reader of a message takes it in.
std::string ByteCountText(std::uintmax_t bytes);

}  // namespace Lumora::Engine
