/*
 * Gives a plain candy its reaction to being destroyed: an animation trigger, an effect in its
 * colour and a count by colour in the game state.
 */
#include "game/common/Candy.h"

#include "game/common/FxPool.h"
#include "game/common/GameState.h"
#include "platform/engine/SpriteRenderer.h"

namespace Lumora::Game::Common {

void Candy::SetCandyLayer() {
    if (Engine::SpriteRenderer* renderer = sprite()) renderer->sortingOrder = -1;
}

std::vector<TileRef> Candy::Explode() {
    FireTrigger("Kill");
    // Only the candy itself is listed, so a plain candy draws no other piece into the explosion.
    return {TileRef(this)};
}

void Candy::ShowExplosionFx(FxPool& pool) {
    ShowCandyExplosion(pool);
}

void Candy::UpdateGameState(GameState& state) {
    state.AddCandy(color);
}

void Candy::ShowCandyExplosion(FxPool& pool) const {
    PlaceEffect(pool.GetCandyExplosionPool(color));
}

}  // namespace Lumora::Game::Common
