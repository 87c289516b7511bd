/*
 * Creates, describes, copies and prints the score overrides of a configuration. Create finds the
 * concrete class by type name in a table, Describe handles the shared score before the derived
 * type, and Clone lets ScoreOverrides copy entries it knows only by their base class.
 */
#include "game/common/ScoreOverride.h"

#include "game/common/JsonFields.h"

namespace Lumora::Game::Common {

namespace {

// A new subclass needs a row here, or Create has no way to make it from its name.
constexpr std::array<RecordType<ScoreOverride>, 2> kScoreOverrideTypes = {{
    {TileScore::TypeName, &CreateRecord<ScoreOverride, TileScore>},
    {ElementScore::TypeName, &CreateRecord<ScoreOverride, ElementScore>},
}};

}  // namespace

std::unique_ptr<ScoreOverride> ScoreOverride::Create(std::string_view typeName) {
    return CreateByTypeName(kScoreOverrideTypes, typeName);
}

void ScoreOverride::Describe(JsonFields& fields) {
    fields.Field("score", score);
}

std::string ScoreOverride::Text(std::string_view typeName) const {
    return std::string(typeName) + ": " + std::to_string(score);
}

TileScore::TileScore(TileScoreType type, std::int32_t score) : type(type) {
    // The base class owns score, so the initializer list cannot set it.
    this->score = score;
}

void TileScore::Describe(JsonFields& fields) {
    ScoreOverride::Describe(fields);
    fields.Field("type", type);
}

std::unique_ptr<ScoreOverride> TileScore::Clone() const {
    return std::make_unique<TileScore>(type, score);
}

std::string TileScore::ToString() const {
    // The qualifier is needed because the member ToString hides the function of that name.
    return Text(Common::ToString(type));
}

ElementScore::ElementScore(ElementType type, std::int32_t score) : type(type) {
    this->score = score;
}

void ElementScore::Describe(JsonFields& fields) {
    ScoreOverride::Describe(fields);
    fields.Field("type", type);
}

std::unique_ptr<ScoreOverride> ElementScore::Clone() const {
    return std::make_unique<ElementScore>(type, score);
}

std::string ElementScore::ToString() const {
    return Text(Common::ToString(type));
}

ScoreOverrides::ScoreOverrides(const ScoreOverrides& other) : ScoreOverrides() {
    reserve(other.size());
    for (const auto& entry : other) push_back(entry ? entry->Clone() : nullptr);
}

ScoreOverrides& ScoreOverrides::operator=(const ScoreOverrides& other) {
    // The copy is finished before it is moved in, so a failed allocation leaves the old entries
    // untouched.
    if (this != &other) *this = ScoreOverrides(other);
    return *this;
}

}  // namespace Lumora::Game::Common
