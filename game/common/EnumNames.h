#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

namespace Lumora::Game::Common {

// Specialised next to each enumeration: its type name and its enumerator names, indexed by value.
// Every enumeration of the game runs from 0 without gaps, so the index is the value.
template <class E>
struct EnumInfo;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    { EnumInfo<E>::typeName } -> std::convertible_to<std::string_view>;
    EnumInfo<E>::names.size();
};

template <NamedEnum E>
constexpr int EnumCount() {
    return static_cast<int>(EnumInfo<E>::names.size());
}

template <NamedEnum E>
constexpr bool IsDefined(E value) {
    const auto index = static_cast<std::int64_t>(value);
    return index >= 0 && index < EnumCount<E>();
}

// The enumerator name; empty for a value that names no enumerator.
template <NamedEnum E>
constexpr std::string_view ToString(E value) {
    return IsDefined(value) ? EnumInfo<E>::names[static_cast<std::size_t>(value)] : std::string_view();
}

constexpr std::optional<int> IndexOfName(std::span<const std::string_view> names, std::string_view name) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<int>(i);
    }
    return std::nullopt;
}

// Exact (case-sensitive) enumerator name.
template <NamedEnum E>
constexpr std::optional<E> ParseEnum(std::string_view name) {
    const auto index = IndexOfName(EnumInfo<E>::names, name);
    if (!index) return std::nullopt;
    return static_cast<E>(*index);
}

template <NamedEnum E>
constexpr std::optional<E> EnumFromInt(std::int64_t value) {
    if (value < 0 || value >= EnumCount<E>()) return std::nullopt;
    return static_cast<E>(value);
}

// Calls f(value) for every enumerator in value order.
template <NamedEnum E, class F>
constexpr void ForEachEnum(F&& f) {
    for (int i = 0; i < EnumCount<E>(); ++i) f(static_cast<E>(i));
}

}  // namespace Lumora::Game::Common
