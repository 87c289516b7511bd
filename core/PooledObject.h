#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Lumora::Core {

class ObjectPool;

// Marks a copy made by a pool and points back to it.
class PooledObject : public Engine::Component {
public:
    Engine::Ref<ObjectPool> pool;

    // True while the copy waits on its pool's free stack.
    bool isFree() const { return free_; }

private:
    friend class ObjectPool;

    // Kept by the pool so a repeated return is recognised without scanning the stack.
    bool free_ = false;
};

}  // namespace Lumora::Core
