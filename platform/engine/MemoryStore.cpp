/*
 * Keeps integers and strings in one hash map, so a key holds a single value of a single kind.
 * Getters fall back to the caller's default, and both setters meet in Assign.
 */
#include "platform/engine/MemoryStore.h"

namespace Lumora::Engine {

int MemoryStore::GetInt(std::string_view key, int defaultValue) const {
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return defaultValue;
    }
    // Null when the key holds a string. Text is not parsed: after SetString("a", "5"), GetInt("a",
    // 7) gives 7.
    const int* value = std::get_if<int>(&found->second);
    return value ? *value : defaultValue;
}

void MemoryStore::SetInt(std::string_view key, int value) {
    Assign(key, value);
}

std::string MemoryStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return std::string(defaultValue);
    }
    const std::string* value = std::get_if<std::string>(&found->second);
    return value ? *value : std::string(defaultValue);
}

void MemoryStore::SetString(std::string_view key, std::string_view value) {
    Assign(key, std::string(value));
}

// True for either kind, even where a getter of the other kind would give its default.
bool MemoryStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void MemoryStore::DeleteKey(std::string_view key) {
    const auto found = values_.find(key);
    if (found != values_.end()) {
        values_.erase(found);
    }
}

void MemoryStore::DeleteAll() {
    values_.clear();
}

void MemoryStore::Assign(std::string_view key, Value value) {
    // Looking up first means that overwriting an existing key builds no new key string.
    const auto found = values_.find(key);
    if (found != values_.end()) {
        found->second = std::move(value);
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
}

}  // namespace Lumora::Engine
