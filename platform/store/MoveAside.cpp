/*
 * Renames a SQLite file and its companions to one shared new name. MoveSqliteFileAside first has
 * UnusedName find a timestamped name that is free for the whole group, then moves the main file,
 * then the companions that exist.
 */
#include "platform/store/MoveAside.h"

#include <array>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace Lumora::Platform {

namespace {

// A log or journal left beside a fresh file would be replayed into it, so they move with the file.
constexpr std::array<std::string_view, 3> kCompanionSuffixes = {"-wal", "-shm", "-journal"};

std::string UtcTimestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::array<char, 32> text{};
    const std::size_t length = std::strftime(text.data(), text.size(), "%Y%m%dT%H%M%SZ", &utc);
    return std::string(text.data(), length);
}

// A companion alone is enough to make a name taken, since SQLite would pair a stray "-wal" with
// the file moved there.
bool AnyExists(const std::string& base) {
    std::error_code error;
    if (std::filesystem::exists(base, error)) {
        return true;
    }
    for (const std::string_view suffix : kCompanionSuffixes) {
        if (std::filesystem::exists(base + std::string(suffix), error)) {
            return true;
        }
    }
    return false;
}

// Two moves within one second share the same base, so the second gets "-2" and the third "-3".
// After 1000 taken names it gives up with nullopt.
std::optional<std::string> UnusedName(const std::string& filePath) {
    const std::string base = filePath + ".corrupt-" + UtcTimestamp();
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        std::string candidate = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        if (!AnyExists(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> MoveSqliteFileAside(const std::string& filePath) {
    std::optional<std::string> target = UnusedName(filePath);
    if (!target) {
        return std::nullopt;
    }
    std::error_code error;
    std::filesystem::rename(filePath, *target, error);
    if (error) {
        return std::nullopt;
    }
    // Which companions exist depends on the journal mode and how the last connection ended, so an
    // absent one is skipped.
    for (const std::string_view suffix : kCompanionSuffixes) {
        const std::string companion = filePath + std::string(suffix);
        if (!std::filesystem::exists(companion, error)) {
            continue;
        }
        // The suffix goes after the complete new name, any "-2" included, because SQLite finds
        // companions by appending it to the database's name.
        std::filesystem::rename(companion, *target + std::string(suffix), error);
        if (error) {
            return std::nullopt;
        }
    }
    return target;
}

}  // namespace Lumora::Platform
