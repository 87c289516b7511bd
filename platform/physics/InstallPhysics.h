#pragma once

#include "platform/engine/Engine.h"

namespace Lumora::Platform {

// Gives `engine` its 2D physics on Box2D: the world steps at a fixed rate before Update each frame
// and is owned by the engine's frame systems, so it goes when the engine does. Physics components
// already enabled join at once. Installing twice on one engine does nothing.
void InstallPhysics(Engine::Engine& engine);

}  // namespace Lumora::Platform
