#pragma once

#include "platform/engine/GameObject.h"
#include "tutorials/HelpSteps.h"

namespace Lumora::Game::Common {
class GameBoard;
}

namespace Lumora::Tutorials {

// Names of the tutorial objects, so tests and replays find them in a scene dump.
namespace HelpNames {
inline constexpr const char* kDimParts[] = {"DimTop", "DimBottom", "DimLeft", "DimRight"};
// The dark panels over the HUD, around the board: on the help canvas, above the HUD's.
inline constexpr const char* kScreenDim = "ScreenDim";
inline constexpr const char* kScreenDimParts[] = {"ScreenDimTop", "ScreenDimBottom", "ScreenDimLeft",
                                                  "ScreenDimRight"};
inline constexpr const char* kRim = "CutoutRim";
inline constexpr const char* kHand = "HelpHand";
inline constexpr const char* kMessage = "Message";
}  // namespace HelpNames

// Darkens the screen but the cut-out's cells (all of it without one): the four world panels of `dim`
// cover the board around the cut-out, and the four canvas panels of `screenDim` the rest of the
// screen, HUD included, so nothing is darkened twice.
void LayOutDim(Engine::GameObject& dim, Engine::GameObject* screenDim, const Game::Common::GameBoard* board,
               const CellRect* cutout);
// Puts the mask's rim around the cut-out and starts its hand on the first piece, gliding to the second.
void LayOutCutout(Engine::GameObject& mask, const Game::Common::GameBoard& board, const CellRect& cutout,
                  const Engine::GameObject* first, const Engine::GameObject* second);
// Puts a dialogue box on the side of the screen the cut-out leaves free; centred without one.
void PlaceDialogueBox(Engine::GameObject& box, const Game::Common::GameBoard* board, const CellRect* cutout);

}  // namespace Lumora::Tutorials
