/*
 * Creates the physics backend, makes it the current one and hooks it into the engine's frame loop.
 */
#include "platform/physics/InstallPhysics.h"

#include <limits>
#include <memory>

#include "platform/engine/Log.h"
#include "platform/physics/Box2DPhysics.h"

namespace Lumora::Platform {

void InstallPhysics(Engine::Engine& engine) {
    if (auto* installed = dynamic_cast<Box2DPhysics*>(Engine::Physics2D::backend());
        installed && &installed->engine() == &engine) {
        Engine::Log::Warning("InstallPhysics: physics is already installed on this engine");
        return;
    }
    auto physics = std::make_shared<Box2DPhysics>(engine);
    // The backend slot gets a bare pointer; the two lambdas below hold the shared ownership that
    // keeps the object alive.
    Engine::Physics2D::SetBackend(physics.get());
    for (Engine::PhysicsComponent* component : engine.FindObjectsOfType<Engine::PhysicsComponent>()) {
        if (component->isActiveAndEnabled()) physics->Adopt(*component);
    }
    engine.AddSystem(Engine::FramePhase::BeforeUpdate,
                     [physics](double deltaTime, double) { physics->Advance(deltaTime); });
    engine.AddWakeProvider([physics](double) {
        // Zero wait while a body moves, otherwise no wake-up is requested on behalf of physics.
        return physics->HasMovingBodies() ? 0.0 : std::numeric_limits<double>::infinity();
    });
}

}  // namespace Lumora::Platform
