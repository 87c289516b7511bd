/*
 * Turns JSON text into typed record fields, and failures into messages that name the place.
 * ParseJsonDocument yields the parsed tree or a failed load; the header's FromJsonText then hands
 * the tree to a record, whose Describe calls Field, and Field picks a Read overload by the C++
 * type of its target. A value that does not fit ends in JsonPath::Fail, which throws LoadError up
 * to FromJsonText, where LoadErrorText adds the resource name. Because Fail does not return, the
 * checks below need no else branch after it.
 */
#include "game/common/JsonFields.h"

#include <cmath>
#include <initializer_list>
#include <limits>

namespace Lumora::Game::Common {

namespace {

// Messages are built by appending: GCC 12 misreports chained string '+' under -O3 (-Wrestrict).
std::string Join(std::initializer_list<std::string_view> parts) {
    // Summing the sizes first lets the text grow without reallocating. The parts are views, so
    // temporaries such as value.dump() must live until the call returns, which they do inside one
    // full expression.
    std::size_t size = 0;
    for (const auto part : parts) size += part.size();
    std::string text;
    text.reserve(size);
    for (const auto part : parts) text += part;
    return text;
}

// The parser quotes what it last read, which may be the very bytes that are not UTF-8: shown as
// escapes they cannot garble a terminal or a log.
std::string Printable(std::string_view message) {
    std::string text;
    text.reserve(message.size());
    for (const char c : message) {
        // Where char is signed, a byte such as 0xc3 is negative, and shifting it would index
        // outside kHex. As unsigned it splits into c and 3 and prints as \xc3; a newline becomes
        // \x0a.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f) {
            text += c;
        } else {
            constexpr std::string_view kHex = "0123456789abcdef";
            text += "\\x";
            text += kHex[byte >> 4];
            text += kHex[byte & 0xf];
        }
    }
    return text;
}

}  // namespace

std::string JsonPath::ToString() const {
    // The root has no parent and prints as nothing. The recursion climbs to it first and appends
    // on the way back, so the text reads from the outside in: "tiles", then "tiles[12]", then
    // "tiles[12].type".
    if (parent_ == nullptr) return {};
    std::string text = parent_->ToString();
    if (isIndex_) {
        text += '[';
        text += std::to_string(index_);
        text += ']';
    } else {
        // The first key under the root takes no leading dot.
        if (!text.empty()) text += '.';
        text += key_;
    }
    return text;
}

void JsonPath::Fail(std::string_view message) const {
    std::string place = ToString();
    // An error about the document as a whole has no place to show, so the "place: " prefix is
    // dropped. The exception owns its text, so it outlives the path nodes that unwinding destroys.
    if (place.empty()) throw LoadError(std::string(message));
    throw LoadError(Join({place, ": ", message}));
}

std::string_view JsonFields::ShortTypeName(std::string_view fullTypeName) {
    const auto dot = fullTypeName.rfind('.');
    // "Lumora.Game.Common.Level" becomes "Level"; a name without a dot is returned whole. The
    // result is a view into the argument.
    return dot == std::string_view::npos ? fullTypeName : fullTypeName.substr(dot + 1);
}

void JsonFields::Read(const Json& value, std::int32_t& out, const JsonPath& path) {
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    const auto outOfRange = [&] { path.Fail(Join({value.dump(), " is out of range for an int32"})); };
    // This test must come before is_number_integer, which is also true for unsigned values: a
    // number above the int64 range would otherwise wrap before its range check. 3000000000 arrives
    // here and is refused, being above 2147483647.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(kMax)) outOfRange();
        out = static_cast<std::int32_t>(number);
    } else if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number < kMin || number > kMax) outOfRange();
        out = static_cast<std::int32_t>(number);
    } else if (value.is_number_float()) {
        // 12.0 is accepted as 12; 12.5 would lose its fraction.
        const double number = value.get<double>();
        if (std::trunc(number) != number) path.Fail(Join({value.dump(), " is not an integer"}));
        // The range check has to precede the cast, since converting a double outside the int32
        // range is undefined behaviour. 1e10 has no fraction, so it passes the line above and is
        // stopped here.
        if (number < kMin || number > kMax) outOfRange();
        out = static_cast<std::int32_t>(number);
    } else {
        path.Fail(WrongKindMessage("an integer", value));
    }
}

void JsonFields::Read(const Json& value, float& out, const JsonPath& path) {
    if (!value.is_number()) path.Fail(WrongKindMessage("a number", value));
    const double number = value.get<double>();
    // Checked while still a double, because narrowing a value beyond the float range is undefined.
    // Within the range, precision may be lost silently.
    if (std::abs(number) > std::numeric_limits<float>::max()) {
        path.Fail(Join({value.dump(), " is out of range for a float"}));
    }
    out = static_cast<float>(number);
}

void JsonFields::Read(const Json& value, bool& out, const JsonPath& path) {
    // Numbers are not taken as truth values: 0 and 1 fail here.
    if (!value.is_boolean()) path.Fail(WrongKindMessage("true or false", value));
    out = value.get<bool>();
}

void JsonFields::Read(const Json& value, std::string& out, const JsonPath& path) {
    // An explicit null empties the string, whereas an omitted key leaves the field as it was,
    // because Field returns before reaching Read.
    if (value.is_null()) {
        out.clear();
        return;
    }
    if (!value.is_string()) path.Fail(WrongKindMessage("a string", value));
    out = value.get_ref<const std::string&>();
}

// Yields an enumerator's number from either its name or the number itself; the template Read casts
// the result to the enum. This relies on names being listed in value order from 0 without gaps.
// For CandyType, "PurpleCandy" and 3 both give 3, while 7 is refused because there are seven
// names.
std::int32_t JsonFields::ReadEnumValue(const Json& value, std::string_view typeName,
                                       std::span<const std::string_view> names, const JsonPath& path) {
    if (value.is_string()) {
        const auto& name = value.get_ref<const std::string&>();
        const auto index = IndexOfName(names, name);
        if (!index) path.Fail(NotAnEnumeratorMessage(name, typeName));
        return *index;
    }
    if (!value.is_number()) path.Fail(WrongKindMessage("an enumerator name or an integer", value));
    std::int32_t number = 0;
    // Reusing the int32 reader means 3.0 is accepted as 3, and 3.5 fails with that reader's
    // message.
    Read(value, number, path);
    if (number < 0 || static_cast<std::size_t>(number) >= names.size()) {
        path.Fail(Join({value.dump(), " is not a ", typeName}));
    }
    return number;
}

void JsonFields::ExpectObject(const Json& value, const JsonPath& path) {
    if (!value.is_object()) path.Fail(WrongKindMessage("an object", value));
}

void JsonFields::ExpectArray(const Json& value, const JsonPath& path) {
    if (!value.is_array()) path.Fail(WrongKindMessage("an array", value));
}

// Returns a reference into the object, valid as long as the document is neither changed nor
// destroyed.
const JsonFields::Json& JsonFields::RequiredKey(const Json& object, std::string_view key,
                                                const JsonPath& path) {
    const auto it = object.find(key);
    if (it == object.end()) path.Fail(Join({"missing \"", key, "\""}));
    return *it;
}

std::optional<std::string_view> JsonFields::TypeMarker(const Json& object, const JsonPath& path) {
    const auto it = object.find(kTypeKey);
    if (it == object.end()) return std::nullopt;
    // The error is placed at the marker itself, as in "goals[0].$type", not at the object holding
    // it.
    if (!it->is_string()) JsonPath(path, kTypeKey).Fail(WrongKindMessage("a type name", *it));
    // A view of the string inside the document, not a copy.
    return std::string_view(it->get_ref<const std::string&>());
}

void JsonFields::CheckOwnTypeMarker(const Json& object, std::string_view typeName, const JsonPath& path) {
    const auto marker = TypeMarker(object, path);
    // The comparison uses the full dotted name, so a bare "Level" does not match; the error
    // message shortens only the expected name.
    if (marker && *marker != typeName) {
        JsonPath(path, kTypeKey).Fail(NotARecordTypeMessage(*marker, typeName, false));
    }
}

std::string JsonFields::WrongKindMessage(std::string_view expected, const Json& found) {
    // Simple values are quoted to help find them, as in: expected a number, found string "abc".
    // Objects and arrays could be very long, and for null the type name already says everything.
    if (found.is_primitive() && !found.is_null()) {
        return Join({"expected ", expected, ", found ", found.type_name(), " ", found.dump()});
    }
    return Join({"expected ", expected, ", found ", found.type_name()});
}

std::string JsonFields::NotAnEnumeratorMessage(std::string_view text, std::string_view typeName) {
    return Join({"'", text, "' is not a ", typeName});
}

std::string JsonFields::NotARecordTypeMessage(std::string_view typeName, std::string_view baseTypeName,
                                              bool baseIsAbstract) {
    // Naming the abstract base itself gets its own message, because "'X' is not a X" would
    // mislead.
    if (baseIsAbstract && typeName == baseTypeName) {
        return Join({"'", typeName, "' is abstract; name one of its record types"});
    }
    return Join({"'", typeName, "' is not a ", ShortTypeName(baseTypeName)});
}

std::string JsonFields::MissingTypeMarkerMessage(std::string_view baseTypeName) {
    return Join({"missing \"$type\" (", ShortTypeName(baseTypeName), " is abstract)"});
}

Core::LoadResult<nlohmann::json> ParseJsonDocument(std::string_view text, std::string_view resourceName) {
    // Library exceptions end here and become a failed result, so callers check the result instead
    // of catching parse errors.
    try {
        return Core::LoadResult<nlohmann::json>::Success(nlohmann::json::parse(text));
    } catch (const nlohmann::json::exception& error) {  // a syntax error, or a number out of range
        // The library's message starts with its own error code in brackets.
        std::string_view message = error.what();
        // Cuts through the first "] "; a message without one is kept whole. The view points into
        // the exception's text, so the result has to be built inside this handler.
        if (const auto end = message.find("] "); end != std::string_view::npos)
            message.remove_prefix(end + 2);
        return Core::LoadResult<nlohmann::json>::Failure(
            Join({resourceName, ": not valid JSON: ", Printable(message)}));
    }
}

std::string LoadErrorText(std::string_view resourceName, const LoadError& error) {
    return Join({resourceName, ": ", error.what()});
}

}  // namespace Lumora::Game::Common
