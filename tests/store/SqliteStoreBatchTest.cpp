#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>

#include "platform/store/SqliteStore.h"
#include "tests/store/StoreTestSupport.h"

namespace Lumora::StoreTests {
namespace {

using Platform::SqliteStore;

constexpr int kWritesPerBatch = 40;
constexpr int kCommittedBatches = 3;

std::string BatchKey(int batch, int write) {
    return "batch_" + std::to_string(batch) + "_" + std::to_string(write);
}

void Report(int fd, int value) {
    if (write(fd, &value, sizeof value) != sizeof value) _exit(1);
}

// Runs in the child: commits a few whole batches, then stops inside the next one after `openWrites`
// writes, telling the parent (-1) and waiting there to be killed.
[[noreturn]] void CommitBatchesThenHang(const std::string& filePath, int openWrites, int reportFd) {
    const auto store = SqliteStore::Open(filePath);
    store->SetInt("before_batches", 1);
    for (int batch = 0; batch <= kCommittedBatches; ++batch) {
        store->BeginBatch();
        for (int write = 0; write < kWritesPerBatch; ++write) {
            if (batch == kCommittedBatches && write == openWrites) {
                Report(reportFd, -1);
                pause();
                _exit(2);
            }
            store->SetInt(BatchKey(batch, write), write);
            store->SetString("last_write", BatchKey(batch, write));
        }
        if (!store->CommitBatch()) _exit(3);
        Report(reportFd, batch);
    }
    _exit(4);
}

// True when the child reached the middle of its last batch and was killed there.
bool KillInsideTheLastBatch(const std::string& filePath, int openWrites) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return false;
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        CommitBatchesThenHang(filePath, openWrites, pipeFds[1]);
    }
    close(pipeFds[1]);
    bool inside = false;
    int report = 0;
    for (;;) {
        const ssize_t got = read(pipeFds[0], &report, sizeof report);
        if (got < 0 && errno == EINTR) continue;
        if (got != sizeof report) break;
        if (report == -1) {
            inside = true;
            kill(child, SIGKILL);
        }
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return inside && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// Kills after the first write of a batch, in the middle and just before its commit.
TEST(SqliteStoreBatch, AKillInsideABatchKeepsNoneOfItsWritesAndEveryCommittedBatch) {
    for (const int openWrites : {1, kWritesPerBatch / 2, kWritesPerBatch - 1}) {
        SCOPED_TRACE(testing::Message() << "killed after " << openWrites << " writes of the batch");
        TempDir dir;
        const std::string filePath = dir.File("store.sqlite3");
        ASSERT_TRUE(KillInsideTheLastBatch(filePath, openWrites));

        LogCapture log;
        const auto store = SqliteStore::Open(filePath);
        ASSERT_TRUE(store->IsWritable());
        EXPECT_TRUE(log.Empty()) << "the file did not open cleanly";
        EXPECT_EQ(store->GetInt("before_batches"), 1);
        for (int batch = 0; batch < kCommittedBatches; ++batch) {
            for (int write = 0; write < kWritesPerBatch; ++write) {
                ASSERT_EQ(store->GetInt(BatchKey(batch, write), -1), write) << BatchKey(batch, write);
            }
        }
        for (int write = 0; write < kWritesPerBatch; ++write) {
            ASSERT_FALSE(store->HasKey(BatchKey(kCommittedBatches, write)))
                << BatchKey(kCommittedBatches, write);
        }
        EXPECT_EQ(store->GetString("last_write"), BatchKey(kCommittedBatches - 1, kWritesPerBatch - 1));
    }
}

// Another copy of the game holding the write lock: the commit says the batch is not kept, its values
// read back this run, and the file holds none of them until the lock is gone; then the whole batch
// lands with the next write.
TEST(SqliteStoreBatch, ABatchThatMeetsALockIsNotReportedAsKeptAndLandsWholeOnceTheLockIsGone) {
    TempDir dir;
    const std::string filePath = dir.File("store.sqlite3");
    LogCapture log;
    auto store = SqliteStore::Open(filePath);
    store->SetInt("next_level", 3);

    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(filePath.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->BeginBatch();
    store->SetInt("next_level", 4);
    store->SetInt("level_stars_3", 2);
    EXPECT_FALSE(store->CommitBatch());
    EXPECT_EQ(store->GetInt("next_level"), 4);
    EXPECT_EQ(store->GetInt("level_stars_3"), 2);
    EXPECT_EQ(store->GetSavedInt("next_level"), 3);
    EXPECT_TRUE(store->HasUnsavedWrites());
    EXPECT_EQ(SqliteStore::Open(filePath)->GetInt("next_level"), 3);
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);

    store->BeginBatch();
    store->SetInt("coins_after", 7);
    static_cast<void>(store->CommitBatch());
    store->Save();  // lands at once, without waiting for the next retry
    EXPECT_FALSE(store->HasUnsavedWrites());
    EXPECT_EQ(store->GetSavedInt("next_level"), 4);

    store.reset();
    const auto reopened = SqliteStore::Open(filePath);
    EXPECT_EQ(reopened->GetInt("next_level"), 4);
    EXPECT_EQ(reopened->GetInt("level_stars_3"), 2);
    EXPECT_EQ(reopened->GetInt("coins_after"), 7);
}

TEST(SqliteStoreBatch, ACommitWithoutABatchIsRefused) {
    TempDir dir;
    LogCapture log;
    const auto store = SqliteStore::Open(dir.File("store.sqlite3"));
    EXPECT_FALSE(store->CommitBatch());
    EXPECT_FALSE(log.Lines(Engine::LogLevel::Error).empty());
    store->SetInt("still_writable", 1);
    EXPECT_EQ(SqliteStore::Open(dir.File("store.sqlite3"))->GetInt("still_writable"), 1);
}

}  // namespace
}  // namespace Lumora::StoreTests
