#pragma once

#include <vector>

#include "game/common/Match.h"

namespace Lumora::Game::Common {

// The matches one resolution pass resolves, in order, from what the four detectors found: all T shapes
// (L shapes wait), else all L shapes, each with the lines that share no piece with them; else the
// horizontal lines with the vertical lines that share none; else the vertical lines.
std::vector<Match> SelectPassMatches(std::vector<Match> tShaped, std::vector<Match> lShaped,
                                     std::vector<Match> horizontal, std::vector<Match> vertical);

}  // namespace Lumora::Game::Common
