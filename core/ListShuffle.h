#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/engine/Random.h"

namespace Lumora::Core {

class ListShuffle {
public:
    // Uniform in-place Fisher-Yates shuffle. It draws from the engine's generator, so a seeded run
    // shuffles the same way every time.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        std::size_t n = list.size();
        while (n > 1) {
            const auto k = static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(n)));
            --n;
            using std::swap;
            swap(list[k], list[n]);
        }
    }
};

}  // namespace Lumora::Core
