#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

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
    // False when the batch's writes are not all in lasting storage yet; they still read back this run.
    virtual bool CommitBatch() = 0;

    // Whether writes reach lasting storage. False while they cannot (a file that can only be read or
    // not be opened, a full disk, a lock held by another process for long); they still read back.
    virtual bool IsPersisting() const { return true; }
    // The value a restart would read, which differs from GetInt while a write waits to land.
    virtual int GetSavedInt(std::string_view key, int defaultValue = 0) const {
        return GetInt(key, defaultValue);
    }
    // Gives writes that could not land yet another chance; cheap when there are none.
    virtual void RetryPendingWrites() {}

    // Called whenever IsPersisting() changes; one observer (the engine's Store).
    void SetPersistingObserver(std::function<void()> observer) { persistingObserver_ = std::move(observer); }

protected:
    void NotifyPersistingChanged() const {
        if (persistingObserver_) persistingObserver_();
    }

private:
    std::function<void()> persistingObserver_;
};

}  // namespace Lumora::Engine
