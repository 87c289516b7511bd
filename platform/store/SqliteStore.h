#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/engine/KeyValueStore.h"
#include "platform/engine/MemoryStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Lumora::Platform {

// The player's values in a SQLite file. Reads are answered from memory, filled when the file is
// opened. A write is committed and synced before the call returns when the file takes it; one that
// meets a lock held by another process, a full disk or an I/O error is kept in memory (it reads back
// at once) and lands on a later call or frame, so no frame waits on the store for more than a few
// milliseconds and killing the process loses no write that landed. Main thread only.
class SqliteStore final : public Engine::KeyValueStore {
public:
    // Never fails. Only a file proven damaged (not a store, or failing its integrity check) is moved
    // aside (the log names its new path), and a fresh store starts in its place. A good file that
    // cannot take writes (a read-only disk, a newer format) is read and its values used, and nothing
    // is kept; a file that cannot be opened now (disk full, in use, no permission) is left untouched.
    // Without a writable file IsPersisting() is false.
    static std::unique_ptr<SqliteStore> Open(const std::string& filePath);

    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;
    // Gives waiting writes a last, longer chance (see Flush).
    ~SqliteStore() override;

    // A string value is not an integer: GetInt on it gives the default, as GetString does on an
    // integer. Converting text would make a mistyped key silently read as a number.
    int GetInt(std::string_view key, int defaultValue = 0) const override {
        return values_.GetInt(key, defaultValue);
    }
    void SetInt(std::string_view key, int value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override {
        return values_.GetString(key, defaultValue);
    }
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override { return values_.HasKey(key); }
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    // Lands waiting writes now and folds the write-ahead log back into the file.
    void Save() override;
    // The writes of a batch land in one transaction, also when they wait for a retry, so the file never
    // holds part of one.
    void BeginBatch() override;
    bool CommitBatch() override;

    bool IsPersisting() const override { return database_ != nullptr && !failing_; }
    int GetSavedInt(std::string_view key, int defaultValue = 0) const override {
        return saved_.GetInt(key, defaultValue);
    }
    // Tries waiting writes again, at most a few times a second.
    void RetryPendingWrites() override;

    // Tries to land every waiting write, waiting up to `lockWait` for another process's lock (a
    // program's last call, when no frame is waiting). True when nothing is left unsaved.
    bool Flush(std::chrono::milliseconds lockWait);
    bool HasUnsavedWrites() const { return !pending_.Empty(); }

    // Every value, in no particular order (a replay keeps the store a run started from).
    template <class Visit>
    void ForEach(Visit&& visit) const {
        values_.ForEach(std::forward<Visit>(visit));
    }

    // The file is open and takes writes (which may still fail for now).
    bool IsWritable() const { return database_ != nullptr; }
    const std::string& FilePath() const { return filePath_; }

private:
    struct CloseDatabase {
        void operator()(sqlite3* database) const;
    };
    struct FinalizeStatement {
        void operator()(sqlite3_stmt* statement) const;
    };
    using DatabaseHandle = std::unique_ptr<sqlite3, CloseDatabase>;
    using StatementHandle = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;
    using SteadyClock = std::chrono::steady_clock;

    // The changes that have not reached the file, newest value per key; they land together.
    struct PendingWrites {
        bool clearFirst = false;
        std::map<std::string, std::optional<Engine::MemoryStore::Value>, std::less<>> changes;

        bool Empty() const { return !clearFirst && changes.empty(); }
        void Clear() {
            clearFirst = false;
            changes.clear();
        }
    };

    // Damaged: proven unreadable as a store, moved aside. ReadOnly: read, its values known, but it
    // cannot take writes. Unavailable: not usable now for a reason that says nothing about the file.
    enum class AttachResult { Attached, Damaged, ReadOnly, Unavailable };

    explicit SqliteStore(std::string filePath);

    AttachResult Attach(std::string& reason);
    AttachResult AttachReadOnly(std::string& reason);
    void Queue(std::string_view key, std::optional<Engine::MemoryStore::Value> value);
    void TryToLand();
    bool Land(std::string& reason, int& code);
    bool Step(sqlite3_stmt* statement);
    bool Execute(const char* sql);
    void SetFailing(bool failing, const std::string& reason);

    std::string filePath_;
    Engine::MemoryStore values_;
    // What the file holds, as far as this process knows.
    Engine::MemoryStore saved_;
    PendingWrites pending_;
    DatabaseHandle database_;
    StatementHandle upsert_;
    StatementHandle delete_;
    StatementHandle deleteAll_;
    int batchDepth_ = 0;
    // The last attempt to land writes failed for a reason other than a short lock.
    bool failing_ = false;
    std::optional<SteadyClock::time_point> pendingSince_;
    SteadyClock::time_point retryAt_{};
};

}  // namespace Lumora::Platform
