/*
 * Chooses a blocker's explosion effect and its entry in the game state by its block type alone.
 */
#include "game/common/SpecialBlock.h"

#include "game/common/FxPool.h"
#include "game/common/GameState.h"

namespace Lumora::Game::Common {

void SpecialBlock::ShowExplosionFx(FxPool& pool) {
    PlaceEffect(pool.GetSpecialBlockExplosion(type));
}

void SpecialBlock::UpdateGameState(GameState& state) {
    state.AddSpecialBlock(type);
}

}  // namespace Lumora::Game::Common
