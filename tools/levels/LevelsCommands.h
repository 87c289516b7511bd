#pragma once

#include <ostream>
#include <string>

#include "tools/levels/LevelsOptions.h"

namespace Lumora::Tools::Levels {

// `lumora-levels check` and `lumora-levels rate`, with the game's resources at `resourceRoot`;
// each returns the exit status.
int RunCheck(const LevelsOptions& options, const std::string& resourceRoot, std::ostream& out,
             std::ostream& err);
int RunRate(const LevelsOptions& options, const std::string& resourceRoot, std::ostream& out,
            std::ostream& err);

}  // namespace Lumora::Tools::Levels
