#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "fuzz/targets/FuzzTarget.h"
#include "platform/engine/Log.h"

// What targets that need files or run chatty code share: a scratch folder per input and a silent log.
namespace Lumora::Fuzz {

// A fresh folder under $TMPDIR named after `prefix`, removed with its contents.
class ScratchFolder {
public:
    explicit ScratchFolder(std::string_view prefix) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        Require(mkdtemp(pattern.data()) != nullptr, "a scratch folder can be made under $TMPDIR");
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Lines logged on every run would drown the fuzzer's own.
class QuietLog {
public:
    QuietLog() : previous_(Engine::Log::SetSink([](Engine::LogLevel, std::string_view) {})) {}
    ~QuietLog() { Engine::Log::SetSink(previous_); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

private:
    Engine::Log::Sink previous_;
};

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    Require(out.good(), "a scratch file can be written");
}

}  // namespace Lumora::Fuzz
