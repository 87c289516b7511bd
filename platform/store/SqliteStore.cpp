#include "platform/store/SqliteStore.h"

#include <sqlite3.h>

#include <exception>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/store/MoveAside.h"

namespace Lumora::Platform {

using Engine::Log;

namespace {

// Marks the file as ours ("LMRA"), so a foreign database is never mistaken for a store.
constexpr int kApplicationId = 0x4C4D5241;
constexpr int kSchemaVersion = 1;
constexpr int kIntType = 0;
constexpr int kStringType = 1;
// Another copy of the game may hold the write lock for a moment.
constexpr int kBusyTimeoutMs = 2000;

// Keys and strings are blobs so that any bytes, embedded NULs included, compare and read back exactly.
constexpr const char* kCreateTable =
    "CREATE TABLE entries (key BLOB PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL, "
    "CHECK ((type = 0 AND typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647) "
    "OR (type = 1 AND typeof(value) = 'blob'))) WITHOUT ROWID";

std::string ErrorText(sqlite3* database) {
    return sqlite3_errmsg(database);
}

// Failures that say nothing about the file itself: it must not be moved aside for them. Out of memory
// is not among them: a damaged header reports it on every open, and moving aside keeps the bytes.
bool IsTransient(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_FULL;
}

// A parameter that fails to bind stays NULL (bindings are cleared after every run), which the NOT NULL
// columns refuse, so a failed bind surfaces as a failed write rather than a wrong one.
void BindBytes(sqlite3_stmt* statement, int index, std::string_view bytes) {
    // A null pointer would bind SQL NULL, so empty text still gets a real (empty) buffer.
    const char* data = bytes.empty() ? "" : bytes.data();
    sqlite3_bind_blob64(statement, index, data, bytes.size(), SQLITE_STATIC);
}

std::string_view ColumnBytes(sqlite3_stmt* statement, int column) {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, column));
    return {data, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
}

// Steps a single-value query; false when it fails.
bool QueryInt(sqlite3* database, const char* sql, int& value) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(database, sql, -1, &raw, nullptr) != SQLITE_OK) {
        return false;
    }
    const bool stepped = sqlite3_step(raw) == SQLITE_ROW;
    if (stepped) {
        value = sqlite3_column_int(raw, 0);
    }
    return sqlite3_finalize(raw) == SQLITE_OK && stepped;
}

bool QueryText(sqlite3* database, const char* sql, std::string& value) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(database, sql, -1, &raw, nullptr) != SQLITE_OK) {
        return false;
    }
    const bool stepped = sqlite3_step(raw) == SQLITE_ROW;
    if (stepped) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        value = text ? text : "";
    }
    return sqlite3_finalize(raw) == SQLITE_OK && stepped;
}

// The schema as (type, name, sql) rows joined into one text, or nothing when it cannot be read.
bool ReadSchema(sqlite3* database, std::string& schema) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(database, "SELECT type, name, sql FROM sqlite_schema ORDER BY name", -1, &raw,
                           nullptr) != SQLITE_OK) {
        return false;
    }
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
        for (int column = 0; column < 3; ++column) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, column));
            schema += text ? text : "";
            schema += '\n';
        }
    }
    return sqlite3_finalize(raw) == SQLITE_OK && code == SQLITE_DONE;
}

// Reads every entry into values; false when a row does not hold a well-typed value.
bool LoadEntries(sqlite3* database, Engine::MemoryStore& values, std::string& reason) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(database, "SELECT key, type, value FROM entries", -1, &raw, nullptr) !=
        SQLITE_OK) {
        reason = ErrorText(database);
        return false;
    }
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
        const std::string_view key = ColumnBytes(raw, 0);
        const int type = sqlite3_column_int(raw, 1);
        const int valueType = sqlite3_column_type(raw, 2);
        if (type == kIntType && valueType == SQLITE_INTEGER) {
            const sqlite3_int64 value = sqlite3_column_int64(raw, 2);
            if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
                break;
            }
            values.SetInt(key, static_cast<int>(value));
        } else if (type == kStringType && valueType == SQLITE_BLOB) {
            values.SetString(key, ColumnBytes(raw, 2));
        } else {
            break;
        }
    }
    if (code != SQLITE_DONE) {
        reason = code == SQLITE_ROW ? "an entry holds a value of the wrong type" : ErrorText(database);
    }
    sqlite3_finalize(raw);
    return code == SQLITE_DONE;
}

}  // namespace

void SqliteStore::CloseDatabase::operator()(sqlite3* database) const {
    sqlite3_close_v2(database);
}

void SqliteStore::FinalizeStatement::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqliteStore::SqliteStore(std::string filePath) : filePath_(std::move(filePath)) {}

SqliteStore::~SqliteStore() = default;

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& filePath) {
    std::unique_ptr<SqliteStore> store(new SqliteStore(filePath));
    try {
        std::string reason;
        const AttachResult first = store->Attach(reason);
        if (first == AttachResult::Attached) {
            return store;
        }
        const std::string memoryOnly = "; changes are kept in memory for this run only";
        std::error_code error;
        if (first == AttachResult::Unavailable || !std::filesystem::exists(filePath, error)) {
            Log::Error("Store: cannot use \"" + filePath + "\" (" + reason + ")" + memoryOnly);
            return store;
        }
        // A file that was read but cannot be written hands its values on to the fresh store.
        std::vector<std::pair<std::string, Engine::MemoryStore::Value>> carried;
        if (first == AttachResult::ReadOnly) {
            store->values_.ForEach([&](std::string_view key, const Engine::MemoryStore::Value& value) {
                carried.emplace_back(std::string(key), value);
            });
        }
        const std::optional<std::string> movedTo = MoveSqliteFileAside(filePath);
        if (!movedTo) {
            Log::Error("Store: \"" + filePath + "\" is unreadable (" + reason +
                       ") and cannot be moved aside" + memoryOnly);
            return store;
        }
        Log::Warning("Store: \"" + filePath + "\" is unreadable (" + reason + "); moved it to \"" + *movedTo +
                     "\" and started a fresh store");
        if (store->Attach(reason) != AttachResult::Attached) {
            Log::Error("Store: cannot create \"" + filePath + "\" (" + reason + ")" + memoryOnly);
        }
        for (const auto& [key, value] : carried) {
            if (const int* number = std::get_if<int>(&value)) {
                store->SetInt(key, *number);
            } else {
                store->SetString(key, std::get<std::string>(value));
            }
        }
        if (!carried.empty()) Log::Info("Store: carried " + std::to_string(carried.size()) + " values over");
    } catch (const std::exception& exception) {
        Log::Error(std::string("Store: cannot open the store file (") + exception.what() + ")");
    }
    return store;
}

SqliteStore::AttachResult SqliteStore::Attach(std::string& reason) {
    sqlite3* raw = nullptr;
    const auto fail = [&](int code) {
        reason = raw ? ErrorText(raw) : sqlite3_errstr(code);
        return IsTransient(code) ? AttachResult::Unavailable : AttachResult::Unreadable;
    };
    const auto unavailable = [&] {
        reason = ErrorText(raw);
        return AttachResult::Unavailable;
    };

    const int opened = sqlite3_open_v2(
        filePath_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    DatabaseHandle database(raw);
    if (opened != SQLITE_OK) {
        return fail(opened);
    }
    // Until the file has proved readable nothing may write to it, not even the checkpoint on close.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);

    int applicationId = 0;
    int schemaVersion = 0;
    std::string schema;
    if (!QueryInt(raw, "PRAGMA application_id", applicationId) ||
        !QueryInt(raw, "PRAGMA user_version", schemaVersion) || !ReadSchema(raw, schema)) {
        return fail(sqlite3_errcode(raw));
    }
    const bool blank = applicationId == 0 && schemaVersion == 0 && schema.empty();
    const std::string expectedSchema = std::string("table\nentries\n") + kCreateTable + "\n";
    if (!blank &&
        (applicationId != kApplicationId || schemaVersion != kSchemaVersion || schema != expectedSchema)) {
        reason = "not a store of this game, or of another version";
        return AttachResult::Unreadable;
    }
    std::string check;
    // The full check also catches keys out of order, which would let a later write be lost.
    if (!QueryText(raw, "PRAGMA integrity_check", check)) {
        return fail(sqlite3_errcode(raw));
    }
    if (check != "ok") {
        reason = "damaged: " + check;
        return AttachResult::Unreadable;
    }
    Engine::MemoryStore loaded;
    if (!blank && !LoadEntries(raw, loaded, reason)) {
        return AttachResult::Unreadable;
    }
    // The file has been read; if it cannot take writes from here on, what it held stays readable.
    values_ = std::move(loaded);
    if (sqlite3_db_readonly(raw, "main") == 1) {
        reason = "the file can only be read, as if written by a newer version";
        return AttachResult::ReadOnly;
    }

    std::string journalMode;
    if (!QueryText(raw, "PRAGMA journal_mode = WAL", journalMode) ||
        sqlite3_exec(raw, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return unavailable();
    }
    if (journalMode != "wal") {
        Log::Warning("Store: \"" + filePath_ +
                     "\" cannot use a write-ahead log; writes stay durable but slower");
    }
    if (blank) {
        const std::string create = std::string("BEGIN IMMEDIATE; ") + kCreateTable +
                                   "; PRAGMA application_id = " + std::to_string(kApplicationId) +
                                   "; PRAGMA user_version = " + std::to_string(kSchemaVersion) + "; COMMIT";
        if (sqlite3_exec(raw, create.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            return unavailable();
        }
    }

    const auto prepare = [raw](const char* sql, StatementHandle& statement) {
        sqlite3_stmt* prepared = nullptr;
        const int code = sqlite3_prepare_v3(raw, sql, -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr);
        statement.reset(prepared);
        return code == SQLITE_OK;
    };
    StatementHandle upsert;
    StatementHandle remove;
    StatementHandle removeAll;
    if (!prepare("INSERT INTO entries (key, type, value) VALUES (?1, ?2, ?3) "
                 "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                 upsert) ||
        !prepare("DELETE FROM entries WHERE key = ?1", remove) ||
        !prepare("DELETE FROM entries", removeAll)) {
        return unavailable();
    }

    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    database_ = std::move(database);
    upsert_ = std::move(upsert);
    delete_ = std::move(remove);
    deleteAll_ = std::move(removeAll);
    return AttachResult::Attached;
}

void SqliteStore::SetInt(std::string_view key, int value) {
    values_.SetInt(key, value);
    if (upsert_) {
        BindBytes(upsert_.get(), 1, key);
        sqlite3_bind_int(upsert_.get(), 2, kIntType);
        sqlite3_bind_int(upsert_.get(), 3, value);
        Run(upsert_.get(), key);
    }
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
    values_.SetString(key, value);
    if (upsert_) {
        BindBytes(upsert_.get(), 1, key);
        sqlite3_bind_int(upsert_.get(), 2, kStringType);
        BindBytes(upsert_.get(), 3, value);
        Run(upsert_.get(), key);
    }
}

void SqliteStore::DeleteKey(std::string_view key) {
    values_.DeleteKey(key);
    if (delete_) {
        BindBytes(delete_.get(), 1, key);
        Run(delete_.get(), key);
    }
}

void SqliteStore::DeleteAll() {
    values_.DeleteAll();
    if (deleteAll_) {
        Run(deleteAll_.get(), {});
    }
}

void SqliteStore::Save() {
    // A checkpoint cannot run inside the batch's own transaction; the commit makes the batch durable.
    if (database_ && batchDepth_ == 0) {
        sqlite3_wal_checkpoint_v2(database_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }
}

void SqliteStore::BeginBatch() {
    if (batchDepth_++ > 0 || !database_) return;
    batchFailed_ = false;
    // The write lock is taken now, so no write of the batch can find the file held by another copy.
    inTransaction_ = Execute("BEGIN IMMEDIATE");
    if (!inTransaction_) {
        batchFailed_ = true;
        Log::Error("Store: could not start a group of changes in \"" + filePath_ +
                   "\": " + ErrorText(database_.get()));
    }
}

bool SqliteStore::CommitBatch() {
    if (batchDepth_ == 0) {
        Log::Error("Store: a group of changes was committed that had not begun");
        return false;
    }
    if (--batchDepth_ > 0) return database_ && !batchFailed_;
    if (!database_) return false;
    if (inTransaction_) {
        inTransaction_ = false;
        if (!Execute("COMMIT")) {
            const std::string reason = ErrorText(database_.get());
            if (sqlite3_get_autocommit(database_.get()) == 0) Execute("ROLLBACK");
            Log::Error("Store: could not save a group of changes to \"" + filePath_ + "\": " + reason);
            batchFailed_ = true;
        }
    }
    if (batchFailed_) Log::Error("Store: a group of changes is kept in memory for this run only");
    return !batchFailed_;
}

bool SqliteStore::Execute(const char* sql) {
    return sqlite3_exec(database_.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// After a failed write the batch leaves the file as it was before the batch, rather than half-written.
void SqliteStore::AbandonBatch() {
    batchFailed_ = true;
    if (!inTransaction_) return;
    inTransaction_ = false;
    // A failure may already have rolled the transaction back by itself.
    if (sqlite3_get_autocommit(database_.get()) == 0) Execute("ROLLBACK");
}

// The value stays readable in memory even when the file refuses it, so the game goes on; the log says
// which write was not kept.
void SqliteStore::Run(sqlite3_stmt* statement, std::string_view key) {
    // Writes of a batch the file already refused stay out of it, or it would keep part of the batch.
    const bool refused = batchDepth_ > 0 && !inTransaction_;
    const int code = refused ? SQLITE_DONE : sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (code != SQLITE_DONE) {
        Log::Error("Store: could not save \"" + std::string(key) + "\" to \"" + filePath_ +
                   "\": " + ErrorText(database_.get()));
        if (batchDepth_ > 0) AbandonBatch();
    }
}

}  // namespace Lumora::Platform
