#pragma once

#include <string>
#include <string_view>

namespace Lumora::Engine {

// Persistent integer and string values by key. An absent integer reads as the given default (0 when
// none is given), an absent string as the given default (empty when none). A write is visible to every
// later read at once.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    virtual void Save() = 0;

    // The writes between BeginBatch and the matching CommitBatch reach the file as one change: a crash
    // keeps all of them or none. They read back at once as always. Batches nest; the outermost commits.
    virtual void BeginBatch() = 0;
    // False when the batch's writes could not all be kept in the file; they still read back this run.
    virtual bool CommitBatch() = 0;
};

}  // namespace Lumora::Engine
