#include "core/AutoKillPooled.h"

#include "core/ObjectPool.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace Lumora::Core {

void AutoKillPooled::Start() {
    pooledObject = gameObject().GetComponent<PooledObject>();
}

void AutoKillPooled::OnEnable() {
    accTime = 0;
}

void AutoKillPooled::Update() {
    accTime += Engine::Time::deltaTime();
    if (accTime < time) return;
    // An object that no pool made has nowhere to go back to.
    ObjectPool* pool = pooledObject ? pooledObject->pool.get() : nullptr;
    if (pool) pool->ReturnObject(gameObject());
}

}  // namespace Lumora::Core
