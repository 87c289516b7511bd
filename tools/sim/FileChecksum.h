#pragma once

#include <optional>
#include <string>

#include "platform/engine/BoundedFile.h"

namespace Lumora::Tools::Sim {

// "fnv1a64:" and the 64-bit FNV-1a hash of the file's bytes in hex: enough to tell that a file
// changed, not to guard against a forger. Nothing when the file cannot be read or is over the limit.
std::optional<std::string> FileChecksum(const std::string& path, const Engine::FileLimit& limit);

}  // namespace Lumora::Tools::Sim
