#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "platform/engine/KeyValueStore.h"

namespace Lumora::Engine {

// A key-value store that lives only as long as the process. Integers and strings are distinct kinds of
// value: reading a key as the other kind gives the default, and writing either kind replaces the key.
class MemoryStore final : public KeyValueStore {
public:
    using Value = std::variant<int, std::string>;

    int GetInt(std::string_view key, int defaultValue = 0) const override;
    void SetInt(std::string_view key, int value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void Save() override {}
    // Nothing outlives the process, so a batch has nothing to group.
    void BeginBatch() override {}
    bool CommitBatch() override { return true; }

    // Every entry, in no particular order.
    template <class Visit>
    void ForEach(Visit&& visit) const {
        for (const auto& [key, value] : values_) visit(std::string_view(key), value);
    }

private:
    // Transparent hashing lets string_view lookups find std::string keys without allocating.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };

    void Assign(std::string_view key, Value value);

    std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> values_;
};

}  // namespace Lumora::Engine
