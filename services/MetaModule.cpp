/*
 * Passes the engine to the registration function of one service after another, so a single call
 * makes their templates and hooks known; it has to run before a scene instantiates one of those
 * templates by name.
 */
#include "services/MetaModule.h"

#include "services/AdsManager.h"
#include "services/ChangeLanguages.h"
#include "services/LocalNotificationsManager.h"
#include "services/Prompts.h"
#include "services/RewardScreens.h"
#include "services/StartupScene.h"
#include "services/TOBUMenuAd.h"
#include "services/TOBUMoreGames.h"

namespace Lumora::Services {

void RegisterMetaModule(Engine::Engine& engine) {
    RegisterLanguagePanel(engine);
    RegisterLocalNotificationsManager(engine);
    RegisterRewardScreens(engine);
    RegisterStartupScene(engine);
    RegisterAdsManager(engine);
    RegisterTOBUMenuAd(engine);
    RegisterTOBUMoreGames(engine);
    RegisterPrompts(engine);
}

}  // namespace Lumora::Services
