#include "services/MetaModule.h"

#include "services/ChangeLanguages.h"
#include "services/LocalNotificationsManager.h"

namespace Lumora::Services {

void RegisterMetaModule(Engine::Engine& engine) {
    RegisterLanguagePanel(engine);
    RegisterLocalNotificationsManager(engine);
}

}  // namespace Lumora::Services
