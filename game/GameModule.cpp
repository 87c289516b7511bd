#include "game/GameModule.h"

#include "game/common/BoardTemplates.h"
#include "game/common/FlyingEffect.h"
#include "game/common/GameManagerTemplates.h"
#include "game/popups/RegenLevelPopup.h"

namespace Lumora::Game {

void RegisterGameModule(Engine::Engine& engine) {
    Common::RegisterBoardTemplates(engine);
    Common::RegisterFlyingEffect(engine);
    Common::RegisterGameManagerTemplates(engine);
    Popups::RegisterRegenLevelPopup(engine);
}

}  // namespace Lumora::Game
