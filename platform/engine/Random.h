#pragma once

#include <cstdint>

namespace Lumora::Engine {

// The engine-wide uniform random generator. Seeded from the clock at start-up or from --seed,
// so a seed and an input script replay a session exactly.
class Random {
public:
    static void InitState(std::uint64_t seed);
    // An integer in [min, maxExclusive); min when the range is empty.
    static int Range(int min, int maxExclusive);
    // A float in [min, maxInclusive].
    static float Range(float min, float maxInclusive);
    // A float in [0, 1].
    static float Value();
    static std::uint64_t NextBits();
};

}  // namespace Lumora::Engine
