#pragma once

#include "core/PooledObject.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

namespace Lumora::Core {

// Sends an effect object back to its pool a fixed time after each activation.
class AutoKillPooled : public Engine::Behaviour {
public:
    // Seconds of game time the object stays out.
    float time = 2.0f;
    Engine::Ref<PooledObject> pooledObject;
    float accTime = 0;

    void Start() override;
    void OnEnable() override;
    void Update() override;
};

}  // namespace Lumora::Core
