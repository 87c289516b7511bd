#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/BoundedFile.h"

namespace Lumora::Engine {

// Packaged resources addressed by extension-less paths: "Levels/3" is Levels/3.json under the
// resource root, "game_configuration" is game_configuration.json.
class Resources {
public:
    // Folder that holds the resources; defaults to "resources" beside the running program.
    static void SetRoot(std::string root);
    static const std::string& Root();

    // Any text resource may be this large; a kind of its own (a level) passes a tighter limit.
    static constexpr FileLimit kTextLimit{"a text resource", 16u << 20};

    // The text of the resource, or nothing when it does not exist, cannot be read or is over the limit.
    static std::optional<std::string> LoadText(std::string_view path);
    // As above; on failure `error` says why ("resource not found", "the file is too large ...").
    static std::optional<std::string> LoadText(std::string_view path, const FileLimit& limit,
                                               std::string& error);
    static bool Exists(std::string_view path);

    // Full file path of a resource with the given extension (".json", ".svg", ...), existing or not.
    static std::string FilePath(std::string_view path, std::string_view extension = ".json");

    // Loads on the next engine frame and then calls back; nothing when absent.
    static void LoadTextAsync(std::string path, std::function<void(std::optional<std::string>)> done);
};

}  // namespace Lumora::Engine
