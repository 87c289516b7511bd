#pragma once

#include "platform/engine/Engine.h"

namespace Lumora::Services {

// The meta game's services: the language panel and the reminders.
void RegisterMetaModule(Engine::Engine& engine);

}  // namespace Lumora::Services
