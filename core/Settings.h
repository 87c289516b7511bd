#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Lumora::Core {

// Settings of a build or a developer's machine: the shipped resource "settings"
// (resources/settings.json), overlaid key by key by "settings.json" in the player's data folder.
// Keys are paths through the objects: "developer/grantVideoRewardsAtOnce". The files are read on
// first use; a file that does not parse is left out with a log line naming it, and a value of the
// wrong type reads as the fallback, so a broken settings file never stops the game.
class Settings {
public:
    static constexpr const char* kResource = "settings";
    static constexpr const char* kDataFolderFile = "settings.json";

    static bool Bool(std::string_view key, bool fallback);
    static int Int(std::string_view key, int fallback);
    static std::string String(std::string_view key, std::string_view fallback);

    // Reads the files again on the next use (tests, or after the data folder changed).
    static void Reload();

    // Sets one value for this run over the files' (the command line, a replay). A value that reads
    // as JSON (true, 3, "text") is taken as that; any other is a text.
    static void Override(std::string_view key, std::string_view value);
    // This run's overrides as one JSON object text by key ("{}" for none), and back.
    static std::string OverridesText();
    static bool SetOverridesText(std::string_view text);
    static void ClearOverrides();
};

}  // namespace Lumora::Core
