#pragma once

#include <string>

namespace Lumora::Tools::Sim {

// Writes the scene dump of the run as it stands, open popups included; false (logged) when the file
// cannot be written.
bool WriteSimSceneDump(const std::string& file);

}  // namespace Lumora::Tools::Sim
