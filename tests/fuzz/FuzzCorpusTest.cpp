/*
 * Replays stored inputs through the fuzz targets as ordinary unit tests. A parameterised test runs
 * once for each entry of the target table, lists the files in the corpus folder named after that
 * target, and hands their bytes to the target's body. The start of a file name says which verdict
 * is expected. A separate test looks the other way, from the folders on disk to the table.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "fuzz/targets/FuzzTargets.h"

namespace Lumora::Fuzz {

// GoogleTest finds this through the argument's namespace, so it has to stay in the one that holds
// FuzzTargetEntry.
void PrintTo(const FuzzTargetEntry& target, std::ostream* out) {
    *out << target.name;
}

}  // namespace Lumora::Fuzz

// Every corpus file of every fuzz target goes through the same body the fuzzer runs, so an input
// that once broke a promise stays fixed, and the hand-made cases keep their verdicts.
namespace {

namespace fs = std::filesystem;
using Lumora::Fuzz::FuzzOutcome;
using Lumora::Fuzz::FuzzTargetEntry;
using Lumora::Fuzz::kFuzzTargets;

// Anchored at the source tree, so the tests do not depend on the directory they are started from.
const fs::path kCorpusRoot = fs::path(LUMORA_SOURCE_DIR) / "fuzz" / "corpus";

std::vector<fs::path> CorpusFiles(std::string_view target) {
    std::vector<fs::path> files;
    const fs::path folder = kCorpusRoot / target;
    // A missing folder gives an empty list instead of a filesystem exception; the test then fails
    // with the path it looked in.
    if (!fs::is_directory(folder)) return files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting gives the same order on each run.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::uint8_t> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FuzzCorpusTest : public testing::TestWithParam<FuzzTargetEntry> {};

TEST_P(FuzzCorpusTest, EveryCorpusFileKeepsItsVerdict) {
    const FuzzTargetEntry& target = GetParam();
    const std::vector<fs::path> files = CorpusFiles(target.name);
    ASSERT_FALSE(files.empty()) << "no corpus under " << (kCorpusRoot / target.name);
    for (const fs::path& file : files) {
        const std::string name = file.filename().string();
        const std::vector<std::uint8_t> bytes = ReadBytes(file);
        try {
            const FuzzOutcome outcome = target.body(bytes.data(), bytes.size());
            // A file with neither prefix has no fixed verdict: it passes if the body returns
            // without throwing.
            if (name.starts_with("good-")) {
                EXPECT_EQ(outcome, FuzzOutcome::Accepted) << name;
            } else if (name.starts_with("bad-")) {
                EXPECT_EQ(outcome, FuzzOutcome::Rejected) << name;
            }
        } catch (const std::exception& failure) {
            // Caught inside the loop, so a failure carries the file's name and the remaining files
            // are still tried.
            ADD_FAILURE() << name << ": " << failure.what();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpusTest, testing::ValuesIn(kFuzzTargets),
                         [](const testing::TestParamInfo<FuzzTargetEntry>& info) {
                             std::string name(info.param.name);
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "a-b" becomes "a_b".
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// The parameterised test starts from the table, so a folder with a misspelt name would go unread
// without this check.
TEST(FuzzCorpusLayout, EveryCorpusFolderBelongsToATarget) {
    for (const fs::directory_entry& entry : fs::directory_iterator(kCorpusRoot)) {
        const std::string folder = entry.path().filename().string();
        EXPECT_NE(Lumora::Fuzz::FindFuzzTarget(folder), nullptr) << "fuzz/corpus/" << folder;
    }
}

}  // namespace
