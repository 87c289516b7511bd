#pragma once

#include <string>
#include <string_view>

namespace Lumora::Engine {

// Replaces `path` with `data` as a whole: written beside it, flushed to disk, then renamed over it,
// so a crash or a full disk leaves either the old file or the new one, never half of either. On
// failure `error` says why and the old file is untouched.
bool WriteFileAtomically(const std::string& path, std::string_view data, std::string& error);

}  // namespace Lumora::Engine
