/*
 * Passes routine and timed-call requests to the engine's routine scheduler, marking new work with
 * this behaviour's handle id so that it can later be stopped or cancelled by owner. Each request
 * first checks that an engine exists; without one it does nothing, or answers false or with a
 * default handle.
 */
#include "platform/engine/Behaviour.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace Lumora::Engine {

Behaviour::~Behaviour() {
    // A behaviour may be destroyed after the engine is gone, so Get() is reached only while there
    // is one to tell.
    if (Engine::Exists()) Engine::Get().OnBehaviourDestroyed(*this);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!Engine::Exists()) return {};
    // Deactivation stops routines, so one started while inactive would outlive the rule.
    if (!gameObject().activeInHierarchy()) {
        Log::Warning("Routine not started: '" + gameObject().name + "' is inactive");
        return {};
    }
    // Ownership is recorded by id, the same one StopAllRoutines passes to find this behaviour's
    // routines.
    return Engine::Get().routines().Start(std::move(routine), handleId());
}

void Behaviour::StopRoutine(RoutineHandle handle) {
    if (handle && Engine::Exists()) Engine::Get().routines().Stop(handle);
}

void Behaviour::StopAllRoutines() {
    if (Engine::Exists()) Engine::Get().routines().StopAllOwnedBy(handleId());
}

bool Behaviour::IsRunning(RoutineHandle handle) const {
    return Engine::Exists() && Engine::Get().routines().IsRunning(handle);
}

void Behaviour::Invoke(std::string name, std::function<void()> call, double delay, double repeatRate) {
    if (Engine::Exists())
        Engine::Get().routines().Invoke(handleId(), std::move(name), std::move(call), delay, repeatRate);
}

void Behaviour::CancelInvoke(std::string_view name) {
    if (Engine::Exists()) Engine::Get().routines().CancelInvoke(handleId(), name);
}

void Behaviour::CancelInvoke() {
    if (Engine::Exists()) Engine::Get().routines().CancelAllInvokes(handleId());
}

bool Behaviour::IsInvoking(std::string_view name) const {
    return Engine::Exists() && Engine::Get().routines().IsInvoking(handleId(), name);
}

}  // namespace Lumora::Engine
