#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/engine/Log.h"

namespace Lumora::StoreTests {

// A fresh directory under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lumora-store-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string File(std::string_view name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// Collects log lines while alive.
class LogCapture {
public:
    LogCapture()
        : previous_(Engine::Log::SetSink([this](Engine::LogLevel level, std::string_view line) {
              lines_.push_back({level, std::string(line)});
          })) {}
    ~LogCapture() { Engine::Log::SetSink(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines(Engine::LogLevel level) const {
        std::vector<std::string> found;
        for (const Line& line : lines_) {
            if (line.level == level) {
                found.push_back(line.text);
            }
        }
        return found;
    }
    bool Empty() const { return lines_.empty(); }

private:
    struct Line {
        Engine::LogLevel level;
        std::string text;
    };
    std::vector<Line> lines_;
    Engine::Log::Sink previous_;
};

}  // namespace Lumora::StoreTests
