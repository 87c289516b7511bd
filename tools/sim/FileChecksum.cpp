#include "tools/sim/FileChecksum.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>

namespace Lumora::Tools::Sim {

std::optional<std::string> FileChecksum(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    std::array<char, 4096> buffer{};
    while (in.read(buffer.data(), buffer.size()) || in.gcount() > 0) {
        for (std::streamsize i = 0; i < in.gcount(); ++i) {
            hash =
                (hash ^ static_cast<unsigned char>(buffer[static_cast<std::size_t>(i)])) * 0x100000001b3ULL;
        }
    }
    if (in.bad()) return std::nullopt;
    std::array<char, 17> hex{};
    std::snprintf(hex.data(), hex.size(), "%016llx", static_cast<unsigned long long>(hash));
    return "fnv1a64:" + std::string(hex.data());
}

}  // namespace Lumora::Tools::Sim
