#pragma once

#include <optional>
#include <string>

namespace Lumora::Platform {

// Renames a SQLite file, together with its journal, write-ahead log and shared-memory index, to an
// unused "<file>.corrupt-<UTC time>" name so that a fresh file can take its place while the old bytes
// stay available. Gives the new name, or nothing when the file could not be moved.
std::optional<std::string> MoveSqliteFileAside(const std::string& filePath);

}  // namespace Lumora::Platform
