/*
 * Defines the enums of the level format, their names for the JSON reader, and the arithmetic that
 * links candies to colours. Each EnumInfo lists names in the order of the enumerator values, so a
 * name's position is its number; JsonFields depends on this when it turns a name or a number into
 * an enumerator. The helpers at the end convert by casting and by dividing by the colour count, so
 * renumbering an enum or adding a colour affects them as well as existing level files.
 */
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "game/common/EnumNames.h"

namespace Lumora::Game::Common {

// The numbering is part of the level file format and carries meaning (see the helpers below).

enum class CandyColor : std::int32_t { Blue = 0, Green = 1, Orange = 2, Purple = 3, Red = 4, Yellow = 5 };

// The first six values must stay equal to those of CandyColor, because ColorOf and CandyTypeOf
// cast straight between the two.
enum class CandyType : std::int32_t {
    BlueCandy = 0,
    GreenCandy = 1,
    OrangeCandy = 2,
    PurpleCandy = 3,
    RedCandy = 4,
    YellowCandy = 5,
    RandomCandy = 6,
};

// Each value below 18 is kind * 6 + colour, with the colours in CandyColor order inside each
// block. RedCandyVerticalStriped is 1 * 6 + 4 = 10. A new entry inside a block would shift the
// ones after it and break KindOf and ColorOf.
enum class SpecialCandyType : std::int32_t {
    BlueCandyHorizontalStriped = 0,
    GreenCandyHorizontalStriped = 1,
    OrangeCandyHorizontalStriped = 2,
    PurpleCandyHorizontalStriped = 3,
    RedCandyHorizontalStriped = 4,
    YellowCandyHorizontalStriped = 5,
    BlueCandyVerticalStriped = 6,
    GreenCandyVerticalStriped = 7,
    OrangeCandyVerticalStriped = 8,
    PurpleCandyVerticalStriped = 9,
    RedCandyVerticalStriped = 10,
    YellowCandyVerticalStriped = 11,
    BlueCandyWrapped = 12,
    GreenCandyWrapped = 13,
    OrangeCandyWrapped = 14,
    PurpleCandyWrapped = 15,
    RedCandyWrapped = 16,
    YellowCandyWrapped = 17,
    ColorBomb = 18,
};

enum class SpecialBlockType : std::int32_t { Marshmallow = 0, Chocolate = 1, Unbreakable = 2 };

enum class CollectableType : std::int32_t { Cherry = 0, Watermelon = 1 };

enum class ElementType : std::int32_t { None = 0, Honey = 1, Ice = 2, Syrup1 = 3, Syrup2 = 4 };

enum class LimitType : std::int32_t { Moves = 0, Time = 1 };

// Striped carries no direction here, unlike the striped values of SpecialCandyType, so the two
// enums cannot be cast into each other.
enum class AwardedSpecialCandyType : std::int32_t { Striped = 0, Wrapped = 1 };

// Serves as the key type of Level::availableBoosters. ColorBomb is 3 here but 18 in
// SpecialCandyType.
enum class BoosterType : std::int32_t { Lollipop = 0, Bomb = 1, Switch = 2, ColorBomb = 3 };

// A specialization must be declared before the first use that would instantiate the template for
// that enum, so these stand ahead of the helpers.
template <>
struct EnumInfo<CandyColor> {
    static constexpr std::string_view typeName = "CandyColor";
    // The array size is also the bound for numbers in a file: ReadEnumValue refuses a number equal
    // to or above it. Adding an enumerator therefore means adding its name at the matching
    // position and raising the size; with too few names the remaining entries would be empty
    // strings.
    static constexpr std::array<std::string_view, 6> names = {"Blue",   "Green", "Orange",
                                                              "Purple", "Red",   "Yellow"};
};

template <>
struct EnumInfo<CandyType> {
    static constexpr std::string_view typeName = "CandyType";
    static constexpr std::array<std::string_view, 7> names = {
        "BlueCandy", "GreenCandy", "OrangeCandy", "PurpleCandy", "RedCandy", "YellowCandy", "RandomCandy"};
};

template <>
struct EnumInfo<SpecialCandyType> {
    static constexpr std::string_view typeName = "SpecialCandyType";
    // Position matters as much as spelling: "PurpleCandyWrapped" stands at index 15, the value of
    // its enumerator. Two swapped names would still compile, but would load the wrong candy.
    static constexpr std::array<std::string_view, 19> names = {"BlueCandyHorizontalStriped",
                                                               "GreenCandyHorizontalStriped",
                                                               "OrangeCandyHorizontalStriped",
                                                               "PurpleCandyHorizontalStriped",
                                                               "RedCandyHorizontalStriped",
                                                               "YellowCandyHorizontalStriped",
                                                               "BlueCandyVerticalStriped",
                                                               "GreenCandyVerticalStriped",
                                                               "OrangeCandyVerticalStriped",
                                                               "PurpleCandyVerticalStriped",
                                                               "RedCandyVerticalStriped",
                                                               "YellowCandyVerticalStriped",
                                                               "BlueCandyWrapped",
                                                               "GreenCandyWrapped",
                                                               "OrangeCandyWrapped",
                                                               "PurpleCandyWrapped",
                                                               "RedCandyWrapped",
                                                               "YellowCandyWrapped",
                                                               "ColorBomb"};
};

template <>
struct EnumInfo<SpecialBlockType> {
    static constexpr std::string_view typeName = "SpecialBlockType";
    static constexpr std::array<std::string_view, 3> names = {"Marshmallow", "Chocolate", "Unbreakable"};
};

template <>
struct EnumInfo<CollectableType> {
    static constexpr std::string_view typeName = "CollectableType";
    static constexpr std::array<std::string_view, 2> names = {"Cherry", "Watermelon"};
};

template <>
struct EnumInfo<ElementType> {
    static constexpr std::string_view typeName = "ElementType";
    static constexpr std::array<std::string_view, 5> names = {"None", "Honey", "Ice", "Syrup1", "Syrup2"};
};

template <>
struct EnumInfo<LimitType> {
    static constexpr std::string_view typeName = "LimitType";
    static constexpr std::array<std::string_view, 2> names = {"Moves", "Time"};
};

template <>
struct EnumInfo<AwardedSpecialCandyType> {
    static constexpr std::string_view typeName = "AwardedSpecialCandyType";
    static constexpr std::array<std::string_view, 2> names = {"Striped", "Wrapped"};
};

template <>
struct EnumInfo<BoosterType> {
    static constexpr std::string_view typeName = "BoosterType";
    static constexpr std::array<std::string_view, 4> names = {"Lollipop", "Bomb", "Switch", "ColorBomb"};
};

// Candy types 0 to 5 are the colours in colour order; RandomCandy has no colour.
constexpr std::optional<CandyColor> ColorOf(CandyType type) {
    // RandomCandy is 6, one past the last colour, so the cast below would give a value that is no
    // CandyColor.
    if (type == CandyType::RandomCandy) return std::nullopt;
    return static_cast<CandyColor>(type);
}

// The inverse of ColorOf for the six coloured types; a named colour cannot give RandomCandy.
constexpr CandyType CandyTypeOf(CandyColor color) {
    return static_cast<CandyType>(color);
}

// A special candy value packs its kind (in blocks of six) and its colour (the value modulo six).
enum class SpecialCandyKind { HorizontalStriped, VerticalStriped, Wrapped, ColorBomb };

// The block size of the SpecialCandyType packing. The arithmetic below matches the enum only while
// this is six.
constexpr int kCandyColorCount = EnumCount<CandyColor>();

constexpr SpecialCandyKind KindOf(SpecialCandyType type) {
    const int value = static_cast<int>(type);
    // Three kinds times six colours fill 0 to 17, so 18 is the first value outside the coloured
    // blocks.
    if (value >= 3 * kCandyColorCount) return SpecialCandyKind::ColorBomb;
    // The quotient is used directly as a SpecialCandyKind, so that enum must keep the order of the
    // blocks: 10 / 6 = 1 is VerticalStriped, 15 / 6 = 2 is Wrapped.
    return static_cast<SpecialCandyKind>(value / kCandyColorCount);
}

constexpr bool IsStriped(SpecialCandyType type) {
    const SpecialCandyKind kind = KindOf(type);
    return kind == SpecialCandyKind::HorizontalStriped || kind == SpecialCandyKind::VerticalStriped;
}

// The colour bomb has no colour.
constexpr std::optional<CandyColor> ColorOf(SpecialCandyType type) {
    // Without this test the bomb would pass for blue, since 18 % 6 = 0.
    if (KindOf(type) == SpecialCandyKind::ColorBomb) return std::nullopt;
    // For example, 10 % 6 = 4, which is Red.
    return static_cast<CandyColor>(static_cast<int>(type) % kCandyColorCount);
}

// The colour is ignored for the colour bomb.
constexpr SpecialCandyType MakeSpecialCandyType(SpecialCandyKind kind, CandyColor color) {
    // The formula below would add the colour to 18, so a bomb with Green would become 19, which is
    // no enumerator.
    if (kind == SpecialCandyKind::ColorBomb) return SpecialCandyType::ColorBomb;
    // Undoes KindOf and ColorOf: Wrapped and Purple give 2 * 6 + 3 = 15, PurpleCandyWrapped.
    return static_cast<SpecialCandyType>(static_cast<int>(kind) * kCandyColorCount + static_cast<int>(color));
}

}  // namespace Lumora::Game::Common
