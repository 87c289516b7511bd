#include "tools/sim/FileChecksum.h"

#include <array>
#include <cstdint>
#include <cstdio>

#include "platform/engine/BoundedFile.h"
#include "platform/engine/Fnv1a.h"

namespace Lumora::Tools::Sim {

std::optional<std::string> FileChecksum(const std::string& path, const Engine::FileLimit& limit) {
    // Through the same bounded read as the load, so a file the load refuses is never hashed for ever.
    std::string error;
    const std::optional<std::string> text = Engine::ReadBoundedFile(path, limit, error);
    if (!text) return std::nullopt;
    const std::uint64_t hash = Engine::Fnv1a64(*text);
    std::array<char, 17> hex{};
    std::snprintf(hex.data(), hex.size(), "%016llx", static_cast<unsigned long long>(hash));
    return "fnv1a64:" + std::string(hex.data());
}

}  // namespace Lumora::Tools::Sim
