#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/LoadResult.h"
#include "game/common/EnumNames.h"

// Reads records from JSON objects. A record lists its fields once, in its Describe(JsonFields&);
// polymorphic records make Describe virtual and offer a static Create(typeName) for "$type".

namespace Lumora::Game::Common {

// Raised while a record is read; FromJsonText turns it into a failed load that names the resource.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The place of a value in the document ("tiles[12].type"). Nodes live on the stack of the reader
// and are only formatted when an error is reported.
class JsonPath {
public:
    JsonPath() = default;
    JsonPath(const JsonPath& parent, std::string_view key) : parent_(&parent), key_(key) {}
    JsonPath(const JsonPath& parent, std::size_t index) : parent_(&parent), index_(index), isIndex_(true) {}
    JsonPath(const JsonPath&) = delete;
    JsonPath& operator=(const JsonPath&) = delete;

    std::string ToString() const;
    [[noreturn]] void Fail(std::string_view message) const;

private:
    const JsonPath* parent_ = nullptr;
    std::string_view key_;
    std::size_t index_ = 0;
    bool isIndex_ = false;
};

// What a null entry of a polymorphic list becomes.
enum class NullEntry {
    Reject,    // an error
    Keep,      // stays null; readers of the list skip it
    BareBase,  // a default-constructed record of the list's (concrete) element type
};

// One entry of a polymorphic base's table of record types.
template <class Base>
struct RecordType {
    std::string_view typeName;
    std::unique_ptr<Base> (*create)();
};

template <class Base, class Derived>
std::unique_ptr<Base> CreateRecord() {
    return std::make_unique<Derived>();
}

template <class Base, std::size_t N>
std::unique_ptr<Base> CreateByTypeName(const std::array<RecordType<Base>, N>& types,
                                       std::string_view typeName) {
    for (const auto& type : types) {
        if (type.typeName == typeName) return type.create();
    }
    return nullptr;
}

class JsonFields;

template <class T>
concept DescribedRecord = requires(T& record, JsonFields& fields) {
    record.Describe(fields);
    { T::TypeName } -> std::convertible_to<std::string_view>;
};

template <class T>
concept PolymorphicRecord = DescribedRecord<T> && std::has_virtual_destructor_v<T> &&
    requires(std::string_view typeName) {
    { T::Create(typeName) } -> std::same_as<std::unique_ptr<T>>;
};

class JsonFields {
public:
    using Json = nlohmann::json;

    JsonFields(const Json& object, const JsonPath& path) : object_(object), path_(path) {}

    // A key the object omits leaves the field as it is.
    template <class T>
    void Field(std::string_view name, T& value) {
        const auto it = object_.find(name);
        if (it == object_.end()) return;
        const JsonPath path(path_, name);
        Read(*it, value, path);
    }

    template <PolymorphicRecord Base>
    void Field(std::string_view name, std::vector<std::unique_ptr<Base>>& list, NullEntry nullEntry) {
        const auto it = object_.find(name);
        if (it == object_.end()) return;
        const JsonPath path(path_, name);
        ExpectArray(*it, path);
        std::vector<std::unique_ptr<Base>> entries;
        entries.reserve(it->size());
        for (std::size_t i = 0; i < it->size(); ++i) {
            entries.push_back(ReadPolymorphic<Base>((*it)[i], JsonPath(path, i), nullEntry));
        }
        list = std::move(entries);
    }

    // Refuses the record being read, naming its place in the document.
    [[noreturn]] void Fail(std::string_view message) const { path_.Fail(message); }

    // The whole document as one record of type T.
    template <DescribedRecord T>
    static void ReadDocument(const Json& document, T& record) {
        Read(document, record, JsonPath());
    }

    static std::string_view ShortTypeName(std::string_view fullTypeName);

private:
    static void Read(const Json& value, std::int32_t& out, const JsonPath& path);
    static void Read(const Json& value, float& out, const JsonPath& path);
    static void Read(const Json& value, bool& out, const JsonPath& path);
    static void Read(const Json& value, std::string& out, const JsonPath& path);

    template <NamedEnum E>
    static void Read(const Json& value, E& out, const JsonPath& path) {
        out = static_cast<E>(ReadEnumValue(value, EnumInfo<E>::typeName, EnumInfo<E>::names, path));
    }

    template <DescribedRecord T>
    static void Read(const Json& value, T& record, const JsonPath& path) {
        ExpectObject(value, path);
        CheckOwnTypeMarker(value, T::TypeName, path);
        JsonFields fields(value, path);
        record.Describe(fields);
    }

    // A list in the file replaces the list the record had.
    template <class T>
    static void Read(const Json& value, std::vector<T>& out, const JsonPath& path) {
        ExpectArray(value, path);
        std::vector<T> entries(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) Read(value[i], entries[i], JsonPath(path, i));
        out = std::move(entries);
    }

    // Either {"Name": value, ...} or [{"Key": name-or-number, "Value": value}, ...]. Keys in the file
    // replace the record's values one by one; keys it does not mention keep theirs.
    template <NamedEnum K, class V>
    static void Read(const Json& value, std::map<K, V>& out, const JsonPath& path) {
        std::map<K, V> read;
        if (value.is_object()) {
            for (auto it = value.begin(); it != value.end(); ++it) {
                const std::string& name = it.key();
                if (IsReservedKey(name)) continue;
                const JsonPath entryPath(path, std::string_view(name));
                const auto key = ParseEnum<K>(name);
                if (!key) entryPath.Fail(NotAnEnumeratorMessage(name, EnumInfo<K>::typeName));
                Read(it.value(), read[*key], entryPath);
            }
        } else if (value.is_array()) {
            for (std::size_t i = 0; i < value.size(); ++i) {
                const JsonPath entryPath(path, i);
                const Json& entry = value[i];
                ExpectObject(entry, entryPath);
                K key{};
                Read(RequiredKey(entry, "Key", entryPath), key, JsonPath(entryPath, "Key"));
                Read(RequiredKey(entry, "Value", entryPath), read[key], JsonPath(entryPath, "Value"));
            }
        } else {
            path.Fail(WrongKindMessage("an object or an array", value));
        }
        for (auto& [key, entry] : read) out[key] = std::move(entry);
    }

    template <PolymorphicRecord Base>
    static std::unique_ptr<Base> ReadPolymorphic(const Json& value, const JsonPath& path,
                                                 NullEntry nullEntry) {
        if (value.is_null()) {
            if (nullEntry == NullEntry::Keep) return nullptr;
            if constexpr (!std::is_abstract_v<Base>) {
                if (nullEntry == NullEntry::BareBase) return std::make_unique<Base>();
            }
        }
        ExpectObject(value, path);
        std::unique_ptr<Base> record;
        if (const auto marker = TypeMarker(value, path)) {
            record = Base::Create(*marker);
            if (!record) {
                const JsonPath markerPath(path, kTypeKey);
                markerPath.Fail(NotARecordTypeMessage(*marker, Base::TypeName, std::is_abstract_v<Base>));
            }
        } else if constexpr (std::is_abstract_v<Base>) {
            path.Fail(MissingTypeMarkerMessage(Base::TypeName));
        } else {
            record = std::make_unique<Base>();
        }
        JsonFields fields(value, path);
        record->Describe(fields);
        return record;
    }

    static constexpr std::string_view kTypeKey = "$type";

    static std::int32_t ReadEnumValue(const Json& value, std::string_view typeName,
                                      std::span<const std::string_view> names, const JsonPath& path);
    static void ExpectObject(const Json& value, const JsonPath& path);
    static void ExpectArray(const Json& value, const JsonPath& path);
    static const Json& RequiredKey(const Json& object, std::string_view key, const JsonPath& path);
    // The "$type" of an object, when it has one; an error when it is not a string.
    static std::optional<std::string_view> TypeMarker(const Json& object, const JsonPath& path);
    // A record that is not polymorphic may still carry its own type name, and nothing else.
    static void CheckOwnTypeMarker(const Json& object, std::string_view typeName, const JsonPath& path);
    static bool IsReservedKey(std::string_view key) { return key.starts_with('$'); }

    static std::string WrongKindMessage(std::string_view expected, const Json& found);
    static std::string NotAnEnumeratorMessage(std::string_view text, std::string_view typeName);
    static std::string NotARecordTypeMessage(std::string_view typeName, std::string_view baseTypeName,
                                             bool baseIsAbstract);
    static std::string MissingTypeMarkerMessage(std::string_view baseTypeName);

    const Json& object_;
    const JsonPath& path_;
};

// Parses text and reads it into a new T. The error names the resource and the place:
// "Levels/7: tiles[12].type: 'Purpel' is not a CandyType".
Core::LoadResult<nlohmann::json> ParseJsonDocument(std::string_view text, std::string_view resourceName);
std::string LoadErrorText(std::string_view resourceName, const LoadError& error);

template <DescribedRecord T>
Core::LoadResult<T> FromJsonText(std::string_view text, std::string_view resourceName) {
    auto document = ParseJsonDocument(text, resourceName);
    if (!document) return Core::LoadResult<T>::Failure(document.Error());
    try {
        T record;
        JsonFields::ReadDocument(document.Value(), record);
        return Core::LoadResult<T>::Success(std::move(record));
    } catch (const LoadError& error) {
        return Core::LoadResult<T>::Failure(LoadErrorText(resourceName, error));
    }
}

}  // namespace Lumora::Game::Common
