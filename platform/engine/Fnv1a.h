#pragma once

#include <cstdint>
#include <string_view>

namespace Lumora::Engine {

inline constexpr std::uint64_t kFnv1a64Start = 0xcbf29ce484222325ULL;

// The 64-bit FNV-1a hash of `bytes`, going on from `hash` so a file can be hashed piece by piece.
constexpr std::uint64_t Fnv1a64(std::string_view bytes, std::uint64_t hash = kFnv1a64Start) {
    for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    return hash;
}

}  // namespace Lumora::Engine
