#pragma once

#include <cstddef>

namespace Lumora::Engine {

// True when entry i of `table` names enumerator i in its field `Member`, for every entry: a table
// indexed by an enumeration checks itself with static_assert where it is defined.
template <auto Member, class Table>
constexpr bool ListsEnumInOrder(const Table& table) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (static_cast<std::size_t>(table[i].*Member) != i) return false;
    }
    return true;
}

}  // namespace Lumora::Engine
