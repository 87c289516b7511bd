#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/headless/ReplayFile.h"
#include "platform/headless/ReplayRecorder.h"
#include "tests/store/StoreTestSupport.h"

namespace Lumora::Platform {
namespace {

namespace fs = std::filesystem;
using StoreTests::FileNames;
using StoreTests::ReadFileBytes;
using StoreTests::TempDir;

void RecordSession(const std::string& path, std::uint64_t seed) {
    ReplayHeader header;
    header.seed = seed;
    std::string error;
    auto recorder = ReplayRecorder::Create(path, header, error);
    ASSERT_TRUE(recorder) << error;
    recorder->Write("0.100000 back\n");
    recorder->Finish(10);
}

// The rolling replay of the last session is what a crash report of it names: a new session that
// cannot write its own (a full disk) must leave it whole, and one that can replaces it.
TEST(ReplayRecorder, ANewReplayTakesTheOldOnesPlaceOnlyOnceItExists) {
    TempDir dir;
    const std::string path = dir.File("last-session.replay");
    RecordSession(path, 1);
    const std::string last = ReadFileBytes(path);

    const std::string failures = StoreTests::RunInChild([&](const StoreTests::ChildCheck& check) {
        StoreTests::LimitFileSize(16);
        std::string error;
        check(ReplayRecorder::Create(path, ReplayHeader{}, error) == nullptr, "no room: no new replay");
        check(!error.empty(), "and the reason is given");
    });
    EXPECT_EQ(failures, "");
    EXPECT_EQ(ReadFileBytes(path), last);
    EXPECT_EQ(FileNames(dir.Path()), std::vector<std::string>{"last-session.replay"})
        << "nothing is left beside it";

    RecordSession(path, 2);
    std::string error;
    const std::optional<Replay> replay = ReadReplayFile(path, error);
    ASSERT_TRUE(replay) << error;
    EXPECT_EQ(replay->header.seed, 2u);
    EXPECT_EQ(FileNames(dir.Path()), std::vector<std::string>{"last-session.replay"});
}

// A name that is no regular file is written through, never replaced.
TEST(ReplayRecorder, ALinkIsWrittenThroughAndStaysALink) {
    TempDir dir;
    const std::string target = dir.File("kept.replay");
    const std::string link = dir.File("link.replay");
    RecordSession(target, 1);
    fs::create_symlink(target, link);
    RecordSession(link, 2);
    EXPECT_TRUE(fs::is_symlink(link));
    std::string error;
    const std::optional<Replay> replay = ReadReplayFile(target, error);
    ASSERT_TRUE(replay) << error;
    EXPECT_EQ(replay->header.seed, 2u);
}

}  // namespace
}  // namespace Lumora::Platform
