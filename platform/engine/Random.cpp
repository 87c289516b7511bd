/*
 * Serves all random draws from one generator shared by the whole process. Every draw advances the
 * same state, so an added or removed call changes all the values after it. InitState makes the
 * sequence repeatable from that call on.
 */
#include "platform/engine/Random.h"

#include <chrono>

namespace Lumora::Engine {
namespace {

// xoshiro256** with splitmix64 seeding: small, fast and the same on every platform.
struct Generator {
    std::uint64_t s[4]{};

    explicit Generator(std::uint64_t seed) { Seed(seed); }

    void Seed(std::uint64_t seed) {
        // Each word mixes a different step of the seed, so the state cannot become all zeros, from
        // which Next would return only zeros.
        for (auto& word : s) {
            seed += 0x9E3779B97F4A7C15ull;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            word = z ^ (z >> 31);
        }
    }

    static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    std::uint64_t Next() {
        const std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
        const std::uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 45);
        return result;
    }
};

Generator& TheGenerator() {
    static Generator generator(
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return generator;
}

}  // namespace

void Random::InitState(std::uint64_t seed) {
    TheGenerator().Seed(seed);
}

std::uint64_t Random::NextBits() {
    return TheGenerator().Next();
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Widened first, because the distance between two ints can overflow an int.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t bits = 0;
    // The limit is a multiple of span. For a span of 10 it is UINT64_MAX - 5, so the top six
    // values are drawn again.
    do {
        bits = TheGenerator().Next();
    } while (bits >= limit);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(bits % span));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 reach both ends exactly.
    const std::uint64_t bits = TheGenerator().Next() >> 40;
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float maxInclusive) {
    // Takes a draw even when both bounds are equal, unlike the integer version with an empty
    // range.
    return min + (maxInclusive - min) * Value();
}

}  // namespace Lumora::Engine
