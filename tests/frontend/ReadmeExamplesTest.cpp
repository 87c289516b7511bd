/*
 * Shell examples are cut out of README.md and executed, so a changed option or heading there fails
 * a test here. CodeBlocks picks the fenced blocks of one section, and RunBlock turns a block into
 * a script and runs it in a scratch folder that SetUp prepares. Tests look at the exit code and,
 * for the gallery, at the scene dump the command leaves behind.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// The README's examples of lumora and lumora-sim, run as a reader would paste them, so they stay true.
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct CodeBlock {
    std::string language;  // what follows the opening fence
    std::string text;
};

// The fenced blocks of `markdown` between the heading `from` and the heading `to`.
std::vector<CodeBlock> CodeBlocks(const std::string& markdown, const std::string& from,
                                  const std::string& to) {
    // Both headings are matched as plain text, the second from the first onwards. If `from` is
    // missing, substr throws std::out_of_range; if `to` is missing, the section runs to the end of
    // the file.
    const std::size_t begin = markdown.find(from);
    const std::size_t end = markdown.find(to, begin);
    std::vector<CodeBlock> blocks;
    std::istringstream lines(markdown.substr(begin, end - begin));
    std::string line;
    // Points at the block being filled, null outside a fence. It points into the vector, which may
    // move its elements when it grows; that is harmless because a block is added only while this
    // is null, and the pointer is set again right after.
    CodeBlock* open = nullptr;
    while (std::getline(lines, line)) {
        if (line.starts_with("```")) {
            if (open) {
                open = nullptr;
            } else {
                // An opening line of "```sh" gives the language "sh", a bare fence gives an empty
                // one.
                blocks.push_back({line.substr(3), {}});
                open = &blocks.back();
            }
        } else if (open) {
            open->text += line + "\n";
        }
    }
    return blocks;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a replacement that contains `from` is not
    // replaced again. `from` must not be empty, as it would match at every position.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

class ReadmeExamples : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("lumora-readme-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The examples name resources from the checkout's root.
        fs::create_directory_symlink(fs::path(LUMORA_SOURCE_DIR) / "resources", dir / "resources");
        readme = ReadText(fs::path(LUMORA_SOURCE_DIR) / "README.md");
    }
    // remove_all deletes the resources link itself and doesn't follow it, so the checkout's folder
    // stays.
    void TearDown() override { fs::remove_all(dir); }

    // Runs a shell block in the scratch folder, on the programs beside the tests, with a home of its
    // own so a command without --data-dir keeps the player's real data out of it.
    int RunBlock(const std::string& block) {
        std::error_code error;
        const fs::path bin = fs::read_symlink("/proc/self/exe", error).parent_path();
        // The README's "build/release/bin/lumora" becomes the lumora beside the running test,
        // whatever the build folder is called.
        const std::string script = ReplaceAll(block, "build/release/bin/", bin.string() + "/");
        // With set -e the block stops at its first failing command and returns that status;
        // otherwise only the last command would count.
        std::ofstream(dir / "example.sh") << "set -e\n" << script;
        const std::string command =
            "cd '" + dir.string() + "' && env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy HOME='" +
            dir.string() + "' XDG_DATA_HOME='" + (dir / "share").string() + "' sh example.sh > out.txt 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path dir;
    std::string readme;
};

TEST_F(ReadmeExamples, TheGalleryTapScriptHitsTheButton) {
    const std::vector<CodeBlock> blocks =
        CodeBlocks(readme, "## Running `lumora`", "## Running `lumora-sim`");
    // Both pointers refer into `blocks`, which stays unchanged for the rest of the test. When
    // several blocks match, the last one is taken.
    const CodeBlock* script = nullptr;
    const CodeBlock* command = nullptr;
    for (const CodeBlock& block : blocks) {
        if (block.text.starts_with("# tap the gallery's first button")) script = &block;
        if (block.language == "sh" && block.text.find("tap.txt") != std::string::npos) command = &block;
    }
    ASSERT_TRUE(script && command) << "the README shows the tap script and the command that plays it";
    // The command names tap.txt without a folder, and RunBlock changes into `dir`, so the script
    // has to be there beforehand.
    std::ofstream(dir / "tap.txt") << script->text;
    ASSERT_EQ(RunBlock(command->text), 0) << ReadText(dir / "out.txt");
    std::ifstream in(dir / "after.json");
    const nlohmann::json dump = nlohmann::json::parse(in);
    std::string status;
    // A std::function, because the lambda has to call itself by name to go down into the children.
    // If no node has the path, `status` stays empty and the comparison below fails.
    const std::function<void(const nlohmann::json&)> find = [&](const nlohmann::json& nodes) {
        for (const nlohmann::json& node : nodes) {
            if (node["path"] == "Canvas/Header/Status/Label") status = node["text"];
            find(node["children"]);
        }
    };
    find(dump["objects"]);
    EXPECT_EQ(status, "Clicked 1 times");
}

TEST_F(ReadmeExamples, TheSimulatorCommandLinesRunAndAReplayPrintsTheSameBytes) {
    // Counts the blocks that ran, since a loop that found none would pass without checking
    // anything.
    int run = 0;
    for (const CodeBlock& block : CodeBlocks(readme, "## Running `lumora-sim`", "### Autoplay")) {
        if (block.language != "sh") continue;
        SCOPED_TRACE(block.text);
        ++run;
        EXPECT_EQ(RunBlock(block.text), 0) << ReadText(dir / "out.txt");
    }
    EXPECT_EQ(run, 2) << "the README's two blocks of lumora-sim examples";
}

}  // namespace
