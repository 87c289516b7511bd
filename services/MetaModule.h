#pragma once

#include "platform/engine/Engine.h"

namespace Lumora::Services {

// The meta game's services: the language panel, the reminders and the reward pages.
void RegisterMetaModule(Engine::Engine& engine);

}  // namespace Lumora::Services
