#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Lumora::Engine {

enum class LogLevel { Info, Warning, Error };

// The platform's debug log. Lines carry no meaning for the game; tests may capture them.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Replaces the sink (stderr by default); returns the previous one. An empty sink restores stderr.
    static Sink SetSink(Sink sink);
};

}  // namespace Lumora::Engine
