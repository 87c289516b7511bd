/*
 * Damages, swaps or restricts a store file on disk and checks what SqliteStore::Open makes of it.
 * A file it cannot use is renamed beside the original and replaced by a working store, one it can
 * only read is served unchanged, and a path without a folder gives values held in memory. Each
 * test works in its own TempDir and judges the outcome by the files left there, the values read
 * back and the log lines. A LogCapture has to exist before the Open it watches, as it sees just
 * the lines written during its life.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "platform/store/SqliteStore.h"
#include "tests/store/StoreTestSupport.h"

namespace Lumora::StoreTests {
namespace {

using Engine::LogLevel;
using Platform::SqliteStore;

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty string, because the iterators are at their end
    // from the start.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the caller goes on. Existing content is replaced.
    std::ofstream(path, std::ios::binary) << bytes;
}

// The moved store files themselves, without the logs that travel with them.
std::vector<std::filesystem::path> MovedAsideFiles(const TempDir& dir) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        const std::string name = entry.path().filename().string();
        // A name such as store.sqlite3.corrupt-7 counts, while store.sqlite3.corrupt-7-wal is left
        // out.
        if (name.starts_with("store.sqlite3.corrupt-") && !name.ends_with("-wal") &&
            !name.ends_with("-shm")) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// One way to spoil a store file. `name` also becomes the end of the test's name, so it has to be
// made of letters and digits; `make` must leave a finished, closed file at the path it is given.
struct DamagedFile {
    const char* name;
    std::function<void(const std::string& filePath)> make;
};

void WriteGarbage(const std::string& filePath) {
    std::string bytes;
    for (int i = 0; i < 8192; ++i) {
        // The same bytes on every run: 0, 138, 25 and so on. SQLite's own header starts with the
        // letter S, so the first byte already rules this out as a database.
        bytes += static_cast<char>((i * 7919) % 251);
    }
    WriteBytes(filePath, bytes);
}

// A real store spanning many pages, cut in half as an interrupted copy would leave it.
void WriteTruncatedStore(const std::string& filePath) {
    {
        // The values alone come to 400 * 200 = 80,000 bytes. The inner scope ends the store before
        // the file is measured and cut, so no open connection writes to it afterwards.
        const auto store = SqliteStore::Open(filePath);
        for (int i = 0; i < 400; ++i) {
            store->SetString("level_" + std::to_string(i), std::string(200, 'x'));
        }
    }
    std::filesystem::resize_file(filePath, std::filesystem::file_size(filePath) / 2);
}

// Leaves a sound SQLite database holding somebody else's table, so the file opens without damage
// and differs from a store by its contents.
void WriteForeignDatabase(const std::string& filePath) {
    sqlite3* database = nullptr;
    sqlite3_open(filePath.c_str(), &database);
    sqlite3_exec(database,
                 "CREATE TABLE scores (player TEXT, score INTEGER); INSERT INTO scores VALUES ('a', 1)",
                 nullptr, nullptr, nullptr);
    sqlite3_close(database);
}

// GoogleTest finds this by argument lookup and prints the name in its messages instead of the raw
// bytes of the struct.
void PrintTo(const DamagedFile& file, std::ostream* out) {
    *out << file.name;
}

class SqliteStoreRecovery : public testing::TestWithParam<DamagedFile> {};

TEST_P(SqliteStoreRecovery, UnreadableFileIsMovedAsideWithItsBytesAndAFreshStoreWorks) {
    TempDir dir;
    const std::string filePath = dir.File("store.sqlite3");
    GetParam().make(filePath);
    // Has to be read before Open, which moves the file away from this path.
    const std::string originalBytes = ReadBytes(filePath);

    {
        // The scope ends the first store and its log before the second Open, so the later
        // LogCapture holds the lines of the reopening alone.
        LogCapture log;
        const auto store = SqliteStore::Open(filePath);
        ASSERT_TRUE(store->IsWritable());
        // The truncated store did contain this key, so finding it would mean that old content had
        // leaked into the fresh store.
        EXPECT_FALSE(store->HasKey("level_0"));
        store->SetInt("num_coins", 42);

        const auto moved = MovedAsideFiles(dir);
        // An assertion that stops the test, since front() below needs an element.
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(ReadBytes(moved.front()), originalBytes);
        const auto warnings = log.Lines(LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings.front().find(moved.front().string()), std::string::npos) << warnings.front();
        EXPECT_TRUE(log.Lines(LogLevel::Error).empty());
    }

    // The replacement must be an ordinary store: its value survives, the reopening logs nothing
    // and no second file is moved aside.
    LogCapture log;
    const auto reopened = SqliteStore::Open(filePath);
    EXPECT_EQ(reopened->GetInt("num_coins"), 42);
    EXPECT_TRUE(log.Empty());
    EXPECT_EQ(MovedAsideFiles(dir).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Damage, SqliteStoreRecovery,
                         testing::Values(DamagedFile{"Garbage", WriteGarbage},
                                         DamagedFile{"Truncated", WriteTruncatedStore},
                                         DamagedFile{"ForeignDatabase", WriteForeignDatabase}),
                         [](const testing::TestParamInfo<DamagedFile>& info) { return info.param.name; });

// A file whose header claims a newer write format is no damaged file: it is read, kept as it is, and
// nothing is written to it.
TEST(SqliteStoreRecoveryReadOnly, AFileThatCanOnlyBeReadIsPlayedWithAndKeptAsItWas) {
    TempDir dir;
    const std::string filePath = dir.File("store.sqlite3");
    {
        const auto store = SqliteStore::Open(filePath);
        store->SetInt("num_coins", 250);
        store->SetString("player_name", "Mira");
        store->Save();
    }
    // The main file has to carry the values by itself, since the header is edited there. Removing
    // a file that does not exist is no error here.
    std::filesystem::remove(filePath + "-wal");
    std::filesystem::remove(filePath + "-shm");
    std::string bytes = ReadBytes(filePath);
    // SQLite knows the versions 1 and 2 at this offset; a higher write version beside a known read
    // version makes it open the file for reading alone.
    bytes[18] = 3;  // the file format's write version; its read version stays readable
    WriteBytes(filePath, bytes);

    {
        LogCapture log;
        const auto store = SqliteStore::Open(filePath);
        EXPECT_FALSE(store->IsWritable());
        EXPECT_FALSE(store->IsPersisting());
        EXPECT_EQ(store->GetInt("num_coins"), 250);
        EXPECT_EQ(store->GetString("player_name"), "Mira");
        // The write is taken and can be read back, yet stays counted as unsaved because it cannot
        // reach the file.
        store->SetInt("num_lives", 4);
        EXPECT_EQ(store->GetInt("num_lives"), 4);
        EXPECT_TRUE(store->HasUnsavedWrites());
        EXPECT_TRUE(MovedAsideFiles(dir).empty());
        EXPECT_EQ(log.Lines(LogLevel::Warning).size(), 1u);
    }
    // Compared after the store is gone, so a write made while closing would show up too.
    EXPECT_EQ(ReadBytes(filePath), bytes);
}

TEST(SqliteStoreFallback, WithoutAUsableFolderValuesLiveInMemoryForTheRun) {
    TempDir dir;
    LogCapture log;
    // The folder `missing` is not created, and SQLite makes no folders itself, so the file cannot
    // be opened.
    const auto store = SqliteStore::Open(dir.File("missing/store.sqlite3"));
    EXPECT_FALSE(store->IsWritable());
    EXPECT_EQ(log.Lines(LogLevel::Error).size(), 1u);

    store->SetInt("num_lives", 5);
    EXPECT_EQ(store->GetInt("num_lives"), 5);
}

}  // namespace
}  // namespace Lumora::StoreTests
