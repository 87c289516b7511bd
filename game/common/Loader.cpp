/*
 * Instantiates the game manager template on waking, unless an instance is already registered.
 */
#include "game/common/Loader.h"

#include "platform/engine/Engine.h"

namespace Lumora::Game::Common {

void Loader::Awake() {
    if (!VediveVuravManager::instance) Engine::Instantiate(gameManager);
}

}  // namespace Lumora::Game::Common
