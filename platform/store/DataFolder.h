#pragma once

#include <optional>
#include <string>

namespace Lumora::Platform {

// Where the player's data lives on a desktop.
class DataFolder {
public:
    // The override (from --data-dir) when given and not empty, else $XDG_DATA_HOME/lumora (an absolute
    // $XDG_DATA_HOME only), else $HOME/.local/share/lumora. The folder is created; a failure is logged
    // and the path is still returned, so the store falls back to memory instead of the game stopping.
    static std::string Resolve(std::optional<std::string> override);

    static std::string StoreFilePath(const std::string& folder);
};

}  // namespace Lumora::Platform
