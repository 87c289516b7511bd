#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Lumora::Engine {

// Packaged resources addressed by extension-less paths: "Levels/3" is Levels/3.json under the
// resource root, "game_configuration" is game_configuration.json.
class Resources {
public:
    // Folder that holds the resources; defaults to "resources" beside the running program.
    static void SetRoot(std::string root);
    static const std::string& Root();

    // The text of the resource, or nothing when it does not exist or cannot be read.
    static std::optional<std::string> LoadText(std::string_view path);
    static bool Exists(std::string_view path);

    // Full file path of a resource with the given extension (".json", ".svg", ...), existing or not.
    static std::string FilePath(std::string_view path, std::string_view extension = ".json");

    // Loads on the next engine frame and then calls back; nothing when absent.
    static void LoadTextAsync(std::string path, std::function<void(std::optional<std::string>)> done);
};

}  // namespace Lumora::Engine
