#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/engine/Store.h"
#include "platform/store/SqliteStore.h"
#include "tests/store/StoreTestSupport.h"

// A healthy store under the faults of the machine around it: a full disk, a read-only folder, a lock
// held by another process. None of them may cost the player a saved value, and none may pass for a
// save that happened.
namespace Lumora::StoreTests {
namespace {

using Platform::SqliteStore;
namespace fs = std::filesystem;

bool AnythingMovedAside(const TempDir& dir) {
    for (const std::string& name : FileNames(dir.Path())) {
        if (name.find(".corrupt-") != std::string::npos) return true;
    }
    return false;
}

// A store a player has made progress in, closed as the game closes it.
std::string MakePlayedStore(const TempDir& dir) {
    const std::string filePath = dir.File("store.sqlite3");
    const auto store = SqliteStore::Open(filePath);
    store->SetInt("next_level", 7);
    store->SetString("Playername", "Mira");
    return filePath;
}

std::uintmax_t FileSize(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    return error ? 0 : size;
}

TEST(SqliteStoreFaults, AFullDiskAtStartKeepsTheFilePlaysWithItsValuesAndSavesNothing) {
    TempDir dir;
    const std::string filePath = MakePlayedStore(dir);
    const std::string failures = RunInChild([&](const ChildCheck& check) {
        const LogCapture quiet;
        LimitFileSize(0);
        const auto store = SqliteStore::Open(filePath);
        check(store->GetInt("next_level") == 7, "the stored next level is played with");
        check(store->GetString("Playername") == "Mira", "the stored name is played with");
        check(!store->IsPersisting(), "the store says progress is not kept");
        store->SetInt("next_level", 8);
        check(store->GetInt("next_level") == 8 && store->GetSavedInt("next_level") == 7,
              "a write reads back but does not count as saved");
    });
    EXPECT_EQ(failures, "");
    EXPECT_FALSE(AnythingMovedAside(dir));
    const auto reopened = SqliteStore::Open(filePath);
    EXPECT_TRUE(reopened->IsWritable());
    EXPECT_EQ(reopened->GetInt("next_level"), 7);
    EXPECT_EQ(reopened->GetString("Playername"), "Mira");
}

// The disk fills between two writes: the second waits in memory, the health signal turns, and once
// there is room again it lands by itself.
TEST(SqliteStoreFaults, AWriteTheFullDiskRefusesWaitsAndLandsOnceThereIsRoom) {
    TempDir dir;
    const std::string filePath = MakePlayedStore(dir);
    const std::string failures = RunInChild([&](const ChildCheck& check) {
        const LogCapture quiet;
        const auto store = SqliteStore::Open(filePath);
        std::vector<bool> told;
        Engine::Store::Use(store.get());
        const int listener =
            Engine::Store::AddPersistingListener([&](bool persisting) { told.push_back(persisting); });
        store->SetInt("num_coins", 10);
        check(!store->HasUnsavedWrites(), "a write with room lands at once");

        LimitFileSize(FileSize(filePath + "-wal"));
        store->BeginBatch();
        store->SetInt("next_level", 8);
        store->SetInt("level_stars_7", 3);
        check(!store->CommitBatch(), "a batch the disk refuses is not reported as kept");
        check(store->GetInt("next_level") == 8 && store->GetSavedInt("next_level") == 7,
              "it reads back, and the saved value is the old one");
        check(!Engine::Store::IsPersisting(), "the engine's store says progress is not kept");
        check(SqliteStore::Open(filePath)->GetInt("next_level") == 7, "the file holds the old value");

        LimitFileSize(RLIM_INFINITY);
        store->Save();
        check(!store->HasUnsavedWrites() && store->GetSavedInt("next_level") == 8, "with room it lands");
        check(Engine::Store::IsPersisting(), "and the store says progress is kept again");
        check(told == std::vector<bool>{false, true}, "the listener heard both changes, once each");
        Engine::Store::RemovePersistingListener(listener);
        Engine::Store::Use(nullptr);
    });
    EXPECT_EQ(failures, "");
    const auto reopened = SqliteStore::Open(filePath);
    EXPECT_EQ(reopened->GetInt("next_level"), 8);
    EXPECT_EQ(reopened->GetInt("level_stars_7"), 3);
    EXPECT_EQ(reopened->GetInt("num_coins"), 10);
}

TEST(SqliteStoreFaults, AStoreInAReadOnlyFolderIsReadAndLeftAsItWas) {
    TempDir dir;
    const std::string filePath = MakePlayedStore(dir);
    const std::string bytes = ReadFileBytes(filePath);
    chmod(filePath.c_str(), 0444);
    chmod(dir.Path().c_str(), 0555);
    const std::string failures = RunInChild([&](const ChildCheck& check) {
        const LogCapture quiet;
        check(DropPrivileges(), "the child runs without the right to write anywhere");
        const auto store = SqliteStore::Open(filePath);
        check(store->GetInt("next_level") == 7, "the stored next level is played with");
        check(!store->IsWritable() && !store->IsPersisting(), "the store says progress is not kept");
        store->SetInt("next_level", 8);
        check(store->GetInt("next_level") == 8 && store->HasUnsavedWrites(), "a write reads back, unsaved");
    });
    chmod(dir.Path().c_str(), 0755);
    chmod(filePath.c_str(), 0644);
    EXPECT_EQ(failures, "");
    EXPECT_EQ(FileNames(dir.Path()), std::vector<std::string>{"store.sqlite3"});
    EXPECT_EQ(ReadFileBytes(filePath), bytes);
}

// Another copy of the game holds the write lock: the store still opens on the file, writes wait in
// memory without counting as saved, and land, a batch whole, once the lock is gone.
TEST(SqliteStoreFaults, WritesThatMeetAnotherProcesssLockWaitAndLandOnceItIsGone) {
    TempDir dir;
    const std::string filePath = MakePlayedStore(dir);
    LockHolder holder(filePath);
    ASSERT_TRUE(holder.Holding());

    LogCapture log;
    const auto store = SqliteStore::Open(filePath);
    ASSERT_TRUE(store->IsWritable());
    EXPECT_EQ(store->GetInt("next_level"), 7);
    store->BeginBatch();
    store->SetInt("next_level", 8);
    store->SetInt("level_stars_7", 2);
    EXPECT_FALSE(store->CommitBatch());
    store->SetInt("num_lives", 4);
    EXPECT_TRUE(store->HasUnsavedWrites());
    EXPECT_EQ(store->GetInt("next_level"), 8);
    EXPECT_EQ(store->GetSavedInt("next_level"), 7);
    // A lock is a passing thing: the player is not told at once that progress is lost.
    EXPECT_TRUE(store->IsPersisting());
    EXPECT_EQ(SqliteStore::Open(filePath)->GetInt("next_level"), 7);

    holder.Release();
    store->Save();
    EXPECT_FALSE(store->HasUnsavedWrites());
    const auto reopened = SqliteStore::Open(filePath);
    EXPECT_EQ(reopened->GetInt("next_level"), 8);
    EXPECT_EQ(reopened->GetInt("level_stars_7"), 2);
    EXPECT_EQ(reopened->GetInt("num_lives"), 4);
    EXPECT_TRUE(log.Lines(Engine::LogLevel::Error).empty());
}

// The log is folded back and cut as the store goes, so it never grows far past a few dozen pages, and
// a closed store leaves none.
TEST(SqliteStoreFaults, TheWriteAheadLogStaysSmallAndIsGoneOnceTheStoreCloses) {
    TempDir dir;
    const std::string filePath = dir.File("store.sqlite3");
    std::uintmax_t largest = 0;
    {
        const auto store = SqliteStore::Open(filePath);
        for (int i = 0; i < 600; ++i) {
            store->SetInt("level_score_" + std::to_string(i % 60), i);
            largest = std::max(largest, FileSize(filePath + "-wal"));
        }
    }
    EXPECT_LE(largest, 400u * 1024u);
    EXPECT_EQ(FileSize(filePath + "-wal"), 0u);
    EXPECT_EQ(SqliteStore::Open(filePath)->GetInt("level_score_59"), 599);
}

}  // namespace
}  // namespace Lumora::StoreTests
