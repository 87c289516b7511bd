#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/store/DataFolder.h"
#include "platform/store/SqliteStore.h"

namespace Lumora::Testing {

// The first object named `name`, depth first, among `nodes` of a scene dump and their children.
inline const nlohmann::json* FindObjectIn(const nlohmann::json& nodes, const std::string& name) {
    if (!nodes.is_array()) return nullptr;
    for (const nlohmann::json& node : nodes) {
        if (node.value("name", "") == name) return &node;
        if (const auto children = node.find("children"); children != node.end()) {
            if (const nlohmann::json* found = FindObjectIn(*children, name)) return found;
        }
    }
    return nullptr;
}

// Seeds integers into the store of the data folder `dataDir`, as a player's earlier runs would have.
inline void StoreInts(const std::filesystem::path& dataDir, const std::map<std::string, int>& values) {
    std::filesystem::create_directories(dataDir);
    auto store = Platform::SqliteStore::Open(Platform::DataFolder::StoreFilePath(dataDir.string()));
    for (const auto& [key, value] : values) store->SetInt(key, value);
}

// The integer a run left under `key` in the store of `dataDir`; none when the key is absent.
inline std::optional<int> StoredInt(const std::filesystem::path& dataDir, const std::string& key) {
    auto store = Platform::SqliteStore::Open(Platform::DataFolder::StoreFilePath(dataDir.string()));
    if (!store->HasKey(key)) return std::nullopt;
    return store->GetInt(key);
}

// Runs the lumora program beside the tests headless on a data folder of the test's own, as a player
// or a replay would, and reads back its scene dumps and its store.
class ProgramTest : public ::testing::Test {
protected:
    static std::filesystem::path ProgramPath() {
        std::error_code error;
        return std::filesystem::read_symlink("/proc/self/exe", error).parent_path() / "lumora";
    }

    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dir =
            std::filesystem::temp_directory_path() / ("lumora-" + std::string(test->test_suite_name()) + "-" +
                                                      test->name() + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        ASSERT_TRUE(std::filesystem::exists(ProgramPath())) << "build the lumora program beside the tests";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path DataDir() const { return dir / "data"; }

    // Runs lumora with `arguments`; its output goes to out.txt in the test's folder. The ad banner
    // stays off unless the arguments turn it on (--setting ads/banner=true), so the controls at the
    // screens' edges stand where the layouts put them without one.
    int Run(const std::string& arguments) {
        return RunWith("SDL_VIDEODRIVER=offscreen", "--headless --setting ads/banner=false " + arguments);
    }

    // The same with `environment` (env's arguments: "-u NAME", then "NAME=value") and no options of
    // our own: a window run, or one without a display.
    int RunWith(const std::string& environment, const std::string& arguments) {
        const std::string command = "env " + environment + " SDL_AUDIODRIVER=dummy '" +
                                    ProgramPath().string() + "' --data-dir '" + DataDir().string() + "' " +
                                    arguments + " > '" + (dir / "out.txt").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Writes an input script into the test's folder and gives its path, quoted for the command line.
    std::string Script(const std::string& name, const std::string& lines) {
        std::ofstream(dir / name) << lines;
        return "'" + (dir / name).string() + "'";
    }
    std::string PathArg(const std::string& name) const { return "'" + (dir / name).string() + "'"; }

    std::string Output() const {
        std::ifstream in(dir / "out.txt");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    nlohmann::json Dump(const std::string& file) {
        std::ifstream in(dir / file);
        return nlohmann::json::parse(in);
    }

    // The player's store as the program left it (or a fresh one to seed before a run).
    std::unique_ptr<Platform::SqliteStore> OpenStore() {
        std::filesystem::create_directories(DataDir());
        return Platform::SqliteStore::Open(Platform::DataFolder::StoreFilePath(DataDir().string()));
    }

    static const nlohmann::json* FindByPath(const nlohmann::json& nodes, const std::string& path) {
        for (const nlohmann::json& node : nodes) {
            if (node["path"] == path) return &node;
            if (const nlohmann::json* found = FindByPath(node["children"], path)) return found;
        }
        return nullptr;
    }
    // The object at `path` in the dump's scene; fails the test when there is none.
    static const nlohmann::json& Object(const nlohmann::json& dump, const std::string& path) {
        const nlohmann::json* found = FindByPath(dump["objects"], path);
        if (!found) {
            ADD_FAILURE() << "no object " << path;
            static const nlohmann::json none = {
                {"active", false}, {"activeInHierarchy", false}, {"children", {}}};
            return none;
        }
        return *found;
    }
    static bool Shown(const nlohmann::json& dump, const std::string& path) {
        return Object(dump, path)["activeInHierarchy"].get<bool>();
    }

    std::filesystem::path dir;
};

}  // namespace Lumora::Testing
