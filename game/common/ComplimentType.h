#pragma once

#include <cstdint>

namespace Lumora::Game::Common {

// The praise shown after several cascades in a row.
enum class ComplimentType : std::int32_t { Good = 0, Super = 1, Yummy = 2, Revidez = 3 };

}  // namespace Lumora::Game::Common
