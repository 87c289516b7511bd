#include "game/GameModule.h"

#include "game/common/BoardTemplates.h"
#include "game/common/FlyingEffect.h"
#include "game/common/GameManagerTemplates.h"
#include "game/popups/MapPopupTemplates.h"
#include "game/popups/RegenLevelPopup.h"
#include "game/popups/SettingsPopup.h"
#include "game/scenes/HomeScene.h"
#include "game/scenes/LevelSceneBuilder.h"
#include "game/scenes/SplashIntroScene.h"

namespace Lumora::Game {

void RegisterGameModule(Engine::Engine& engine) {
    Common::RegisterBoardTemplates(engine);
    Common::RegisterFlyingEffect(engine);
    Common::RegisterGameManagerTemplates(engine);
    Popups::RegisterRegenLevelPopup(engine);
    Popups::RegisterMapPopups(engine);
    Scenes::RegisterLevelScene(engine);
    Popups::RegisterSettingsPopup(engine);
    Scenes::RegisterSplashIntroScene(engine);
    Scenes::RegisterHomeScene(engine);
}

}  // namespace Lumora::Game
