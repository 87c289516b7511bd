/*
 * Makes an exploding colour bomb remove just itself, since Explode lists no other piece, with its
 * effect and sound.
 */
#include "game/common/ColorBomb.h"

#include "game/common/BoardSounds.h"
#include "game/common/FxPool.h"

namespace Lumora::Game::Common {

std::vector<TileRef> ColorBomb::Explode() {
    return {TileRef(this)};
}

void ColorBomb::ShowExplosionFx(FxPool& pool) {
    PlaceEffect(pool.colorBombExplosion.get());
    PlayBoardSound("ColorBomb");
}

}  // namespace Lumora::Game::Common
