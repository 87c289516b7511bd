/*
 * Settles which folder holds the player's data, creates it and names the database file inside it.
 * Resolve takes a non-empty override first and otherwise asks the environment, while StoreFilePath
 * only joins a path and touches no disk.
 */
#include "platform/store/DataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/engine/Log.h"

namespace Lumora::Platform {

namespace {

// Unset, empty and relative values all count as absent, so the caller moves on to its next choice.
// A relative one would make the folder depend on the directory the game was started from.
std::optional<std::filesystem::path> AbsoluteEnvironmentPath(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) {
        return std::nullopt;
    }
    std::filesystem::path path(value);
    if (!path.is_absolute()) {
        return std::nullopt;
    }
    return path;
}

std::filesystem::path DefaultFolder() {
    if (const auto dataHome = AbsoluteEnvironmentPath("XDG_DATA_HOME")) {
        return *dataHome / "lumora";
    }
    if (const auto home = AbsoluteEnvironmentPath("HOME")) {
        return *home / ".local" / "share" / "lumora";
    }
    Engine::Log::Warning("Data folder: neither XDG_DATA_HOME nor HOME is set; using the working directory");
    return std::filesystem::path("lumora-data");
}

}  // namespace

std::string DataFolder::Resolve(std::optional<std::string> override) {
    const std::filesystem::path folder =
        override && !override->empty() ? std::filesystem::path(*override) : DefaultFolder();
    // Missing parent folders are made too, and a folder that already exists sets no error.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        Engine::Log::Error("Data folder: cannot create \"" + folder.string() + "\": " + error.message());
    }
    return folder.string();
}

std::string DataFolder::StoreFilePath(const std::string& folder) {
    return (std::filesystem::path(folder) / "store.sqlite3").string();
}

}  // namespace Lumora::Platform
