#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/engine/KeyValueStore.h"
#include "platform/engine/MemoryStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Lumora::Platform {

// The player's values in a SQLite file. Reads are answered from memory, filled when the file is
// opened; every write is committed and synced before the call returns, so killing the process at any
// moment loses no returned write. Main thread only.
class SqliteStore final : public Engine::KeyValueStore {
public:
    // Never fails. A file that cannot be read as a store is moved aside (the log names its new path)
    // and a fresh store starts in its place. A file that cannot be used for now (held by another
    // process, disk full) is left untouched. Without a usable file, changes live in memory for this
    // run only and IsPersistent() is false.
    static std::unique_ptr<SqliteStore> Open(const std::string& filePath);

    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;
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
    // Writes are already durable; this only folds the write-ahead log back into the file.
    void Save() override;
    // One transaction. A write the file refuses inside it drops the whole batch from the file, so the
    // file never holds part of one; every write of the batch still reads back for this run.
    void BeginBatch() override;
    bool CommitBatch() override;

    // Every value, in no particular order (a replay keeps the store a run started from).
    template <class Visit>
    void ForEach(Visit&& visit) const {
        values_.ForEach(std::forward<Visit>(visit));
    }

    bool IsPersistent() const { return database_ != nullptr; }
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

    // Unreadable files are moved aside; an unavailable one is left as it is (in use, disk full, ...).
    // ReadOnly: the file was read but cannot take writes (a newer file format); its values are known.
    enum class AttachResult { Attached, Unreadable, ReadOnly, Unavailable };

    explicit SqliteStore(std::string filePath);

    AttachResult Attach(std::string& reason);
    void Run(sqlite3_stmt* statement, std::string_view key);
    bool Execute(const char* sql);
    void AbandonBatch();

    std::string filePath_;
    Engine::MemoryStore values_;
    DatabaseHandle database_;
    StatementHandle upsert_;
    StatementHandle delete_;
    StatementHandle deleteAll_;
    int batchDepth_ = 0;
    // The outermost batch's transaction is open; false once a write of the batch failed.
    bool inTransaction_ = false;
    bool batchFailed_ = false;
};

}  // namespace Lumora::Platform
