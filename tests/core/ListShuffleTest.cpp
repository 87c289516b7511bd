/*
 * Checks the shuffle against the engine's seeded generator: it keeps all elements, repeats for the
 * same seed, draws nothing for short lists and favours no order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "core/ListShuffle.h"
#include "platform/engine/Random.h"

namespace Lumora::Core {
namespace {

std::vector<int> Iota(int count) {
    std::vector<int> values(static_cast<std::size_t>(count));
    std::iota(values.begin(), values.end(), 0);
    return values;
}

TEST(ListShuffle, GivesAPermutationThatASeedReplays) {
    const std::vector<int> original = Iota(20);
    std::vector<int> first = original;
    std::vector<int> second = original;

    Engine::Random::InitState(42);
    ListShuffle::Shuffle(first);
    Engine::Random::InitState(42);
    ListShuffle::Shuffle(second);

    EXPECT_TRUE(std::is_permutation(first.begin(), first.end(), original.begin()));
    // A shuffle may by chance give back the original order; the fixed seed makes this outcome the
    // same on every run.
    EXPECT_NE(first, original);
    EXPECT_EQ(first, second);
}

TEST(ListShuffle, ShortListsDrawNothingFromTheGenerator) {
    Engine::Random::InitState(7);
    // The first bits after seed 7. If either short list had drawn a number, the later call would
    // give the second value instead.
    const std::uint64_t expected = Engine::Random::NextBits();

    std::vector<std::string> empty;
    std::vector<std::string> single{"only"};
    Engine::Random::InitState(7);
    ListShuffle::Shuffle(empty);
    ListShuffle::Shuffle(single);

    EXPECT_EQ(Engine::Random::NextBits(), expected);
    EXPECT_EQ(single, std::vector<std::string>{"only"});
}

TEST(ListShuffle, EveryOrderOfThreeIsEquallyLikely) {
    constexpr int kTrials = 6000;
    Engine::Random::InitState(20240601);
    std::map<std::vector<int>, int> counts;
    for (int i = 0; i < kTrials; ++i) {
        std::vector<int> values = Iota(3);
        ListShuffle::Shuffle(values);
        ++counts[values];
    }

    ASSERT_EQ(counts.size(), 6u);
    const double expected = kTrials / 6.0;
    double chiSquare = 0;
    // Each order is expected 6000 / 6 = 1000 times. A count of 1030 adds 30 * 30 / 1000 = 0.9 to
    // the sum.
    for (const auto& [order, count] : counts) chiSquare += (count - expected) * (count - expected) / expected;
    // 5 degrees of freedom: 20.5 is the 0.1 % tail. A biased shuffle lands far beyond it.
    EXPECT_LT(chiSquare, 20.5);
}

}  // namespace
}  // namespace Lumora::Core
