#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/sim/SimProgram.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Lumora::Tests::ReadWholeFile;

std::vector<fs::path> CrashReports(const fs::path& folder) {
    std::vector<fs::path> reports;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("crash-") && name.ends_with(".txt")) reports.push_back(entry.path());
    }
    return reports;
}

// A recording run that dies of a fault: the report lands beside the replay, which it names, and the
// replay is sealed up to the frame the fault fell in.
TEST(SimCrashReport, ACrashWhileRecordingWritesAReportNamingTheSealedReplay) {
    const fs::path dir = fs::temp_directory_path() / ("lumora-sim-crash-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path replay = dir / "run.replay";
    const std::string program = Lumora::Tests::SimProgram().string();
    const std::string record = replay.string();
    std::vector<std::string> args = {program, "--autoplay", "1000000", "--seed", "1", "--record", record};
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, (dir / "err.txt").c_str(), O_WRONLY | O_CREAT,
                                     0644);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&files);

    // Under way once the bot's touches are being recorded.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ReadWholeFile(replay).find(" down ") == std::string::npos &&
           std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ::kill(pid, SIGSEGV);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // The signal takes its course after the report (a sanitizer's handler may end the run its way).
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    const std::vector<fs::path> reports = CrashReports(dir);
    ASSERT_EQ(reports.size(), 1u) << ReadWholeFile(dir / "err.txt");
    const std::string report = ReadWholeFile(reports[0]);
    EXPECT_NE(report.find("lumora-sim"), std::string::npos) << report;
    EXPECT_NE(report.find("replay: " + fs::absolute(replay).string() + " (recorded)"), std::string::npos)
        << report;
    EXPECT_NE(ReadWholeFile(replay).find("\n# crashed\nend "), std::string::npos);
    fs::remove_all(dir);
}

}  // namespace
