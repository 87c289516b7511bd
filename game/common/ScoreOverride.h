#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/common/EnumNames.h"
#include "game/common/LevelEnums.h"

namespace Lumora::Game::Common {

class JsonFields;

// The category a board piece scores as.
enum class TileScoreType : std::int32_t {
    NormalCandy = 0,
    SpecialCandy = 1,
    SpecialBlock = 2,
    Collectable = 3
};

template <>
struct EnumInfo<TileScoreType> {
    static constexpr std::string_view typeName = "TileScoreType";
    static constexpr std::array<std::string_view, 4> names = {"NormalCandy", "SpecialCandy", "SpecialBlock",
                                                              "Collectable"};
};

// The category each kind of board piece scores as: a striped, wrapped or colour-bomb candy scores as a
// special candy even though it is also a candy. A piece of none of these kinds scores the default.
constexpr TileScoreType ScoreCategoryOf(CandyColor) {
    return TileScoreType::NormalCandy;
}
constexpr TileScoreType ScoreCategoryOf(SpecialCandyType) {
    return TileScoreType::SpecialCandy;
}
constexpr TileScoreType ScoreCategoryOf(SpecialBlockType) {
    return TileScoreType::SpecialBlock;
}
constexpr TileScoreType ScoreCategoryOf(CollectableType) {
    return TileScoreType::Collectable;
}

// A score that replaces the default score for one kind of piece or cell element.
class ScoreOverride {
public:
    static constexpr std::string_view TypeName = "Lumora.Game.Common.ScoreOverride";

    ScoreOverride() = default;
    ScoreOverride(const ScoreOverride&) = delete;
    ScoreOverride& operator=(const ScoreOverride&) = delete;
    virtual ~ScoreOverride() = default;

    static std::unique_ptr<ScoreOverride> Create(std::string_view typeName);
    virtual std::unique_ptr<ScoreOverride> Clone() const = 0;
    virtual void Describe(JsonFields& fields);

    // "<type name>: <score>"
    virtual std::string ToString() const = 0;

    std::int32_t score = 0;

protected:
    std::string Text(std::string_view typeName) const;
};

class TileScore : public ScoreOverride {
public:
    static constexpr std::string_view TypeName = "Lumora.Game.Common.TileScore";

    TileScore() = default;
    TileScore(TileScoreType type, std::int32_t score);

    std::unique_ptr<ScoreOverride> Clone() const override;
    void Describe(JsonFields& fields) override;
    std::string ToString() const override;

    TileScoreType type = TileScoreType::NormalCandy;
};

class ElementScore : public ScoreOverride {
public:
    static constexpr std::string_view TypeName = "Lumora.Game.Common.ElementScore";

    ElementScore() = default;
    ElementScore(ElementType type, std::int32_t score);

    std::unique_ptr<ScoreOverride> Clone() const override;
    void Describe(JsonFields& fields) override;
    std::string ToString() const override;

    ElementType type = ElementType::None;
};

// A configuration's overrides, in file order; a copy holds copies of them (a null entry stays null).
class ScoreOverrides : public std::vector<std::unique_ptr<ScoreOverride>> {
public:
    ScoreOverrides() = default;
    ScoreOverrides(const ScoreOverrides& other);
    ScoreOverrides& operator=(const ScoreOverrides& other);
    ScoreOverrides(ScoreOverrides&&) = default;
    ScoreOverrides& operator=(ScoreOverrides&&) = default;
    ~ScoreOverrides() = default;
};

}  // namespace Lumora::Game::Common
