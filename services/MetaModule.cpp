#include "services/MetaModule.h"

#include "services/ChangeLanguages.h"

namespace Lumora::Services {

void RegisterMetaModule(Engine::Engine& engine) {
    RegisterLanguagePanel(engine);
}

}  // namespace Lumora::Services
