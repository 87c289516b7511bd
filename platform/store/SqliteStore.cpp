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
// A frame never waits longer than this for another process's lock; the write waits for a retry.
constexpr int kBusyTimeoutMs = 1;
constexpr auto kLockRetryInterval = std::chrono::milliseconds(200);
constexpr auto kFailureRetryInterval = std::chrono::seconds(1);
// A lock held longer than this is no passing moment: the player is told progress is not kept.
constexpr auto kLockPatience = std::chrono::seconds(2);
// When the store closes no frame is waiting, so a lock gets a longer chance to clear.
constexpr auto kCloseLockWait = std::chrono::milliseconds(2000);
// The write-ahead log is folded back every few dozen pages; past this size it is cut back when it
// restarts. Above the size a checkpoint leaves, so a commit rewrites kept blocks and never grows the
// file, which would cost the sync its metadata too.
constexpr int kAutoCheckpointPages = 64;
constexpr int kJournalSizeLimitBytes = 512 * 1024;

// Keys and strings are blobs so that any bytes, embedded NULs included, compare and read back exactly.
constexpr const char* kCreateTable =
    "CREATE TABLE entries (key BLOB PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL, "
    "CHECK ((type = 0 AND typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647) "
    "OR (type = 1 AND typeof(value) = 'blob'))) WITHOUT ROWID";

std::string ErrorText(sqlite3* database) {
    return sqlite3_errmsg(database);
}

// Failures that prove the file is no readable store; every other one (disk full, I/O error, lock,
// permission) says nothing about the file, which must then stay where it is. Out of memory counts: a
// damaged header reports it on every open, and moving aside keeps the bytes.
bool ProvesDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_NOMEM;
}

bool IsLock(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// A path inside a "file:" URI, so that no character of it can add a query parameter of its own.
std::string UriPath(const std::string& path) {
    constexpr std::string_view kHex = "0123456789ABCDEF";
    std::string uri;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || c == '/' || c == '.' || c == '-' || c == '_';
        if (plain) {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0xf];
        }
    }
    return uri;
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

// Reads every entry into values: SQLITE_DONE, SQLITE_ROW for a row without a well-typed value, or
// the error that stopped the read.
int LoadEntries(sqlite3* database, Engine::MemoryStore& values) {
    sqlite3_stmt* raw = nullptr;
    if (const int code =
            sqlite3_prepare_v2(database, "SELECT key, type, value FROM entries", -1, &raw, nullptr);
        code != SQLITE_OK) {
        return code;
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
    sqlite3_finalize(raw);
    return code;
}

// What reading a file as a store found. Newer: a store of a later version of the game, read as far
// as its entries go but never written.
enum class FileVerdict { Good, Blank, Newer, Damaged, Unavailable };

FileVerdict ReadStoreFile(sqlite3* database, Engine::MemoryStore& loaded, std::string& reason) {
    const auto failed = [&](int code) {
        reason = ErrorText(database);
        return ProvesDamage(code) ? FileVerdict::Damaged : FileVerdict::Unavailable;
    };
    int applicationId = 0;
    int schemaVersion = 0;
    std::string schema;
    if (!QueryInt(database, "PRAGMA application_id", applicationId) ||
        !QueryInt(database, "PRAGMA user_version", schemaVersion) || !ReadSchema(database, schema)) {
        return failed(sqlite3_extended_errcode(database));
    }
    const bool blank = applicationId == 0 && schemaVersion == 0 && schema.empty();
    const std::string expectedSchema = std::string("table\nentries\n") + kCreateTable + "\n";
    const bool newer = applicationId == kApplicationId && schemaVersion > kSchemaVersion;
    if (!blank && !newer &&
        (applicationId != kApplicationId || schemaVersion != kSchemaVersion || schema != expectedSchema)) {
        reason = "not a store of this game";
        return FileVerdict::Damaged;
    }
    std::string check;
    // The full check also catches keys out of order, which would let a later write be lost.
    if (!QueryText(database, "PRAGMA integrity_check", check)) {
        return failed(sqlite3_extended_errcode(database));
    }
    if (check != "ok") {
        reason = "damaged: " + check;
        return FileVerdict::Damaged;
    }
    // A file with no table yet is only blank once it has passed the check: damaged pages with an
    // empty schema would otherwise pass for a new file and fail at the first write.
    if (blank) return FileVerdict::Blank;
    const int code = LoadEntries(database, loaded);
    if (newer) {
        // Its entries may have changed shape; whatever reads as ours is used, the file is never touched.
        reason = "written by a newer version of the game";
        return FileVerdict::Newer;
    }
    if (code == SQLITE_ROW) {
        reason = "an entry holds a value of the wrong type";
        return FileVerdict::Damaged;
    }
    return code == SQLITE_DONE ? FileVerdict::Good : failed(code);
}

bool HasLogContent(const std::string& filePath) {
    std::error_code error;
    const auto size = std::filesystem::file_size(filePath + "-wal", error);
    return !error && size > 0;
}

}  // namespace

void SqliteStore::CloseDatabase::operator()(sqlite3* database) const {
    sqlite3_close_v2(database);
}

void SqliteStore::FinalizeStatement::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqliteStore::SqliteStore(std::string filePath) : filePath_(std::move(filePath)) {}

SqliteStore::~SqliteStore() {
    if (!database_) {
        if (HasUnsavedWrites())
            Log::Error("Store: the changes of this run were not saved to \"" + filePath_ + "\"");
        return;
    }
    if (!Flush(kCloseLockWait)) {
        Log::Error("Store: " + std::to_string(pending_.changes.size() + (pending_.clearFirst ? 1 : 0)) +
                   " changes could not be saved to \"" + filePath_ + "\"");
    }
    // The log is emptied and cut to nothing, so a closed store is one small file.
    sqlite3_wal_checkpoint_v2(database_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& filePath) {
    std::unique_ptr<SqliteStore> store(new SqliteStore(filePath));
    const std::string notKept = "; changes are kept in memory for this run only";
    try {
        std::string reason;
        const AttachResult first = store->Attach(reason);
        if (first == AttachResult::Attached) return store;
        std::error_code error;
        const bool exists = std::filesystem::exists(filePath, error);
        if (first == AttachResult::Damaged && exists) {
            const std::optional<std::string> movedTo = MoveSqliteFileAside(filePath);
            if (!movedTo) {
                Log::Error("Store: \"" + filePath + "\" is unreadable (" + reason +
                           ") and cannot be moved aside" + notKept);
                return store;
            }
            Log::Warning("Store: \"" + filePath + "\" is unreadable (" + reason + "); moved it to \"" +
                         *movedTo + "\" and started a fresh store");
            if (store->Attach(reason) != AttachResult::Attached) {
                Log::Error("Store: cannot create \"" + filePath + "\" (" + reason + ")" + notKept);
            }
            return store;
        }
        if (first == AttachResult::ReadOnly) {
            Log::Warning("Store: \"" + filePath + "\" can only be read (" + reason +
                         "); playing with its values" + notKept);
            return store;
        }
        // The file is left as it is; if it can at least be read, play goes on with its values.
        std::string readReason;
        if (exists && store->AttachReadOnly(readReason) == AttachResult::ReadOnly) {
            Log::Warning("Store: cannot write to \"" + filePath + "\" (" + reason +
                         "); playing with its values" + notKept);
            return store;
        }
        Log::Error("Store: cannot use \"" + filePath + "\" (" + reason + ")" +
                   (exists ? "; left the file as it is" : "") + notKept);
    } catch (const std::exception& exception) {
        Log::Error(std::string("Store: cannot open the store file (") + exception.what() + ")");
    }
    return store;
}

SqliteStore::AttachResult SqliteStore::Attach(std::string& reason) {
    sqlite3* raw = nullptr;
    const auto unavailable = [&] {
        reason = ErrorText(raw);
        return AttachResult::Unavailable;
    };
    const int opened = sqlite3_open_v2(
        filePath_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    DatabaseHandle database(raw);
    if (opened != SQLITE_OK) {
        reason = raw ? ErrorText(raw) : sqlite3_errstr(opened);
        return ProvesDamage(opened) ? AttachResult::Damaged : AttachResult::Unavailable;
    }
    // Until the file has proved readable nothing may write to it, not even the checkpoint on close.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);

    Engine::MemoryStore loaded;
    const FileVerdict verdict = ReadStoreFile(raw, loaded, reason);
    if (verdict == FileVerdict::Damaged) return AttachResult::Damaged;
    if (verdict == FileVerdict::Unavailable) return AttachResult::Unavailable;
    // The file has been read; if it cannot take writes from here on, what it held stays readable.
    values_ = loaded;
    saved_ = std::move(loaded);
    if (verdict == FileVerdict::Newer) return AttachResult::ReadOnly;
    if (sqlite3_db_readonly(raw, "main") == 1) {
        reason = "the file is read-only";
        return AttachResult::ReadOnly;
    }

    std::string journalMode;
    const std::string limits =
        "PRAGMA synchronous = FULL; PRAGMA wal_autocheckpoint = " + std::to_string(kAutoCheckpointPages) +
        "; PRAGMA journal_size_limit = " + std::to_string(kJournalSizeLimitBytes);
    if (!QueryText(raw, "PRAGMA journal_mode = WAL", journalMode) ||
        sqlite3_exec(raw, limits.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        return unavailable();
    }
    if (journalMode != "wal") {
        Log::Warning("Store: \"" + filePath_ +
                     "\" cannot use a write-ahead log; writes stay durable but slower");
    }
    if (verdict == FileVerdict::Blank) {
        const std::string create = std::string("BEGIN IMMEDIATE; ") + kCreateTable +
                                   "; PRAGMA application_id = " + std::to_string(kApplicationId) +
                                   "; PRAGMA user_version = " + std::to_string(kSchemaVersion) + "; COMMIT";
        if (sqlite3_exec(raw, create.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            const AttachResult result = unavailable();
            if (sqlite3_get_autocommit(raw) == 0) sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
            return result;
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
    // A log a killed run left behind is folded in and cut back now; another process may hold it.
    sqlite3_wal_checkpoint_v2(raw, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    database_ = std::move(database);
    upsert_ = std::move(upsert);
    delete_ = std::move(remove);
    deleteAll_ = std::move(removeAll);
    return AttachResult::Attached;
}

// Reads the file without writing anything beside it. A read-only folder has no room for the log's
// index, so a file that cannot be opened read-only is read as immutable.
SqliteStore::AttachResult SqliteStore::AttachReadOnly(std::string& reason) {
    for (const char* parameters : {"?mode=ro", "?immutable=1"}) {
        const std::string uri = "file:" + UriPath(filePath_) + parameters;
        sqlite3* raw = nullptr;
        const int opened = sqlite3_open_v2(
            uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        const DatabaseHandle database(raw);
        if (opened != SQLITE_OK) {
            reason = raw ? ErrorText(raw) : sqlite3_errstr(opened);
            continue;
        }
        sqlite3_busy_timeout(raw, kBusyTimeoutMs);
        Engine::MemoryStore loaded;
        const FileVerdict verdict = ReadStoreFile(raw, loaded, reason);
        if (verdict == FileVerdict::Damaged) return AttachResult::Damaged;
        if (verdict == FileVerdict::Unavailable) continue;
        if (std::string_view(parameters) == "?immutable=1" && HasLogContent(filePath_)) {
            Log::Warning("Store: the changes still in \"" + filePath_ + "-wal\" cannot be read now");
        }
        values_ = loaded;
        saved_ = std::move(loaded);
        return AttachResult::ReadOnly;
    }
    return AttachResult::Unavailable;
}

void SqliteStore::SetInt(std::string_view key, int value) {
    values_.SetInt(key, value);
    Queue(key, value);
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
    values_.SetString(key, value);
    Queue(key, std::string(value));
}

void SqliteStore::DeleteKey(std::string_view key) {
    values_.DeleteKey(key);
    Queue(key, std::nullopt);
}

void SqliteStore::DeleteAll() {
    values_.DeleteAll();
    pending_.Clear();
    pending_.clearFirst = true;
    if (!pendingSince_) pendingSince_ = SteadyClock::now();
    TryToLand();
}

void SqliteStore::Queue(std::string_view key, std::optional<Engine::MemoryStore::Value> value) {
    const auto found = pending_.changes.find(key);
    if (found != pending_.changes.end()) {
        found->second = std::move(value);
    } else {
        pending_.changes.emplace(std::string(key), std::move(value));
    }
    if (!pendingSince_) pendingSince_ = SteadyClock::now();
    TryToLand();
}

void SqliteStore::Save() {
    if (batchDepth_ > 0) return;
    Flush(std::chrono::milliseconds(kBusyTimeoutMs));
    if (database_ && pending_.Empty()) {
        sqlite3_wal_checkpoint_v2(database_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }
}

void SqliteStore::BeginBatch() {
    ++batchDepth_;
}

bool SqliteStore::CommitBatch() {
    if (batchDepth_ == 0) {
        Log::Error("Store: a group of changes was committed that had not begun");
        return false;
    }
    // An inner batch lands with the outermost one.
    if (--batchDepth_ > 0) return database_ != nullptr;
    TryToLand();
    return pending_.Empty();
}

void SqliteStore::RetryPendingWrites() {
    TryToLand();
}

// Between retries a write only joins the waiting ones, so a held lock costs a frame nothing.
void SqliteStore::TryToLand() {
    if (batchDepth_ > 0 || pending_.Empty() || !database_) return;
    if (SteadyClock::now() < retryAt_) return;
    Flush(std::chrono::milliseconds(kBusyTimeoutMs));
}

bool SqliteStore::Flush(std::chrono::milliseconds lockWait) {
    if (pending_.Empty()) return true;
    if (!database_ || batchDepth_ > 0) return false;
    sqlite3_busy_timeout(database_.get(), static_cast<int>(lockWait.count()));
    std::string reason;
    int code = SQLITE_OK;
    const bool landed = Land(reason, code);
    sqlite3_busy_timeout(database_.get(), kBusyTimeoutMs);
    const SteadyClock::time_point now = SteadyClock::now();
    if (landed) {
        pendingSince_.reset();
        retryAt_ = {};
        SetFailing(false, {});
        return true;
    }
    const bool lock = IsLock(code);
    retryAt_ = now + (lock ? SteadyClock::duration(kLockRetryInterval) : kFailureRetryInterval);
    if (!lock || !pendingSince_ || now - *pendingSince_ >= kLockPatience) SetFailing(true, reason);
    return false;
}

// Every waiting change in one transaction: all of them reach the file or none.
bool SqliteStore::Land(std::string& reason, int& code) {
    sqlite3* database = database_.get();
    bool ok = Execute("BEGIN IMMEDIATE");
    if (ok && pending_.clearFirst) ok = Step(deleteAll_.get());
    for (auto it = pending_.changes.begin(); ok && it != pending_.changes.end(); ++it) {
        const auto& [key, value] = *it;
        if (!value) {
            BindBytes(delete_.get(), 1, key);
            ok = Step(delete_.get());
        } else if (const int* number = std::get_if<int>(&*value)) {
            BindBytes(upsert_.get(), 1, key);
            sqlite3_bind_int(upsert_.get(), 2, kIntType);
            sqlite3_bind_int(upsert_.get(), 3, *number);
            ok = Step(upsert_.get());
        } else {
            BindBytes(upsert_.get(), 1, key);
            sqlite3_bind_int(upsert_.get(), 2, kStringType);
            BindBytes(upsert_.get(), 3, std::get<std::string>(*value));
            ok = Step(upsert_.get());
        }
    }
    if (ok) ok = Execute("COMMIT");
    if (!ok) {
        code = sqlite3_extended_errcode(database);
        reason = ErrorText(database);
        // A failure may already have rolled the transaction back by itself.
        if (sqlite3_get_autocommit(database) == 0) Execute("ROLLBACK");
        return false;
    }
    if (pending_.clearFirst) saved_.DeleteAll();
    for (const auto& [key, value] : pending_.changes) {
        if (!value) {
            saved_.DeleteKey(key);
        } else if (const int* number = std::get_if<int>(&*value)) {
            saved_.SetInt(key, *number);
        } else {
            saved_.SetString(key, std::get<std::string>(*value));
        }
    }
    pending_.Clear();
    return true;
}

bool SqliteStore::Step(sqlite3_stmt* statement) {
    const int code = sqlite3_step(statement);
    // Reset keeps the statement's error as the connection's, for the caller to report.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return code == SQLITE_DONE;
}

bool SqliteStore::Execute(const char* sql) {
    return sqlite3_exec(database_.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void SqliteStore::SetFailing(bool failing, const std::string& reason) {
    if (failing == failing_) return;
    failing_ = failing;
    if (failing) {
        Log::Error("Store: cannot save to \"" + filePath_ + "\" (" + reason +
                   "); changes are kept in memory and saved once the file takes them");
    } else {
        Log::Info("Store: the changes that were waiting are saved to \"" + filePath_ + "\"");
    }
    NotifyPersistingChanged();
}

}  // namespace Lumora::Platform
