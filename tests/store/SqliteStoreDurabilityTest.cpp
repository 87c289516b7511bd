#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include "platform/store/SqliteStore.h"
#include "tests/store/StoreTestSupport.h"

namespace Lumora::StoreTests {
namespace {

using Platform::SqliteStore;

std::string BurstKey(int index) {
    return "burst_" + std::to_string(index);
}

// Runs in the child: writes until killed and reports each write once it has returned.
[[noreturn]] void WriteBurst(const std::string& filePath, int firstIndex, int reportFd) {
    const auto store = SqliteStore::Open(filePath);
    for (int index = firstIndex; index < firstIndex + 1'000'000; ++index) {
        store->SetInt(BurstKey(index), index);
        store->SetString("last", std::to_string(index));
        if (write(reportFd, &index, sizeof index) != sizeof index) {
            _exit(1);
        }
    }
    _exit(2);
}

// Starts a writer, kills it once it has reported reportsBeforeKill writes, and gives every write it
// reported.
std::vector<int> KillWriterMidBurst(const std::string& filePath, int firstIndex, int reportsBeforeKill) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        ADD_FAILURE() << "pipe failed";
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        WriteBurst(filePath, firstIndex, pipeFds[1]);
    }
    close(pipeFds[1]);
    std::vector<int> reported;
    int index = 0;
    bool killed = false;
    while (true) {
        const ssize_t got = read(pipeFds[0], &index, sizeof index);
        if (got == 0 || (got < 0 && errno != EINTR)) {
            break;
        }
        if (got == sizeof index) {
            reported.push_back(index);
        }
        if (!killed && static_cast<int>(reported.size()) >= reportsBeforeKill) {
            kill(child, SIGKILL);
            killed = true;
        }
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended by itself";
    return reported;
}

// Several rounds, so that later kills also hit a writer that reopened a file left by a killed one, and
// enough writes that a kill may land in a checkpoint of the write-ahead log.
TEST(SqliteStoreDurability, EveryReturnedWriteSurvivesAKillMidBurst) {
    TempDir dir;
    const std::string filePath = dir.File("store.sqlite3");
    LogCapture log;
    std::vector<int> reported;
    for (int round = 0; round < 3; ++round) {
        const int firstIndex = reported.empty() ? 0 : reported.back() + 1;
        const std::vector<int> more = KillWriterMidBurst(filePath, firstIndex, 400);
        ASSERT_GE(more.size(), 400u);
        reported.insert(reported.end(), more.begin(), more.end());
    }

    const auto store = SqliteStore::Open(filePath);
    ASSERT_TRUE(store->IsWritable());
    EXPECT_TRUE(log.Empty()) << "the file did not open cleanly";
    for (const int index : reported) {
        ASSERT_EQ(store->GetInt(BurstKey(index), -1), index);
    }
    EXPECT_GE(std::stoi(store->GetString("last", "-1")), reported.back());
}

}  // namespace
}  // namespace Lumora::StoreTests
