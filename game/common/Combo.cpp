/*
 * Takes an effect object from a pool and moves it into place, doing nothing when the pool yields
 * none.
 */
#include "game/common/Combo.h"

#include "core/ObjectPool.h"

namespace Lumora::Game::Common {

void PlaceComboEffect(Core::ObjectPool* pool, Engine::Vec3 position) {
    if (!pool) return;
    if (Engine::GameObject* effect = pool->GetObject()) effect->transform().SetPosition(position);
}

}  // namespace Lumora::Game::Common
