#include <gtest/gtest.h>

#include <vector>

#include "core/InlineVector.h"

namespace {

using Lumora::Core::InlineVector;

std::vector<int> Contents(const InlineVector<int, 4>& list) {
    return {list.begin(), list.end()};
}

// Growing past the room in place, copying and clearing keep every value in order at each size.
TEST(InlineVector, KeepsItsValuesInOrderInPlaceAndPastItsRoom) {
    InlineVector<int, 4> list;
    std::vector<int> expected;
    for (int value = 1; value <= 9; ++value) {
        list.push_back(value * 10);
        expected.push_back(value * 10);
        ASSERT_EQ(Contents(list), expected) << "at size " << expected.size();
        ASSERT_EQ(list[list.size() - 1], value * 10);

        InlineVector<int, 4> copy = list;
        copy.push_back(-1);
        EXPECT_EQ(Contents(list), expected);  // the copy owns its values
        EXPECT_EQ(copy.size(), expected.size() + 1);
    }
    list.clear();
    EXPECT_TRUE(list.empty());
    list.push_back(7);
    EXPECT_EQ(Contents(list), std::vector<int>{7});
}

}  // namespace
