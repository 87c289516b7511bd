#pragma once

#include <string>
#include <string_view>

#include "game/common/LevelEnums.h"
#include "platform/engine/Engine.h"

namespace Lumora::Game::Common {

// Templates of the board: one per piece, cell element, background square and effect, and the two pool
// trees that hold copies of them.
namespace BoardTemplates {

inline constexpr std::string_view kTilePool = "Board/TilePool";
inline constexpr std::string_view kFxPool = "Board/FxPool";
// Every piece template carries this tag; touches pick pieces by it.
inline constexpr std::string_view kPieceTag = "Tile";

// "Board/RedCandy", "Board/RedCandyVerticalStriped", "Board/ColorBomb", ...
std::string PieceTemplate(SpecialCandyType type);
std::string PieceTemplate(CandyColor color);

}  // namespace BoardTemplates

void RegisterBoardTemplates(Engine::Engine& engine);

}  // namespace Lumora::Game::Common
